/*
 * Turns a mode number into the game mode held in MConstants, then either passes on to the next
 * menu or starts loading the race scene behind the loading popup. Both registered operations end
 * in the same switch, and without a menu navigator the mode stays unchanged.
 */
#include "menus/ModeSelectionMenu.h"

#include "ads/ADManager.h"
#include "core/MConstants.h"
#include "engine/base/Log.h"
#include "menus/Loading.h"
#include "menus/MainMenuManager.h"

namespace ca {

CA_REGISTER_COMPONENT(ModeSelectionMenu)

void ModeSelectionMenu::DeclareSchema(SchemaBuilder<ModeSelectionMenu>& s) {
  s.op("SelectMode", &ModeSelectionMenu::SelectMode).op("LoadLevel", &ModeSelectionMenu::LoadLevel);
}

void ModeSelectionMenu::LoadLevel(int id) {
  MainMenuManager* menus = MainMenuManager::Instance.get();
  if (!menus) {
    Log::Error("ModeSelectionMenu: there is no menu navigator in this scene");
    return;
  }
  switch (id) {
    case 1:
      MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
      break;
    case 2:
      MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
      menus->showMenu(MenuNames::ENVIORNMENT_SELECTION);
      // Returns rather than breaks, so the popup and scene load below are skipped.
      return;
    case 3:
      ADManager::Instance().ShowBlackAd();
      ADManager::Instance().ShowBox();
      MConstants::CurrentGameMode = MConstants::GAME_MODES::MEGA;
      break;
    // An unknown number changes no mode and loads nothing.
    default:
      return;
  }
  menus->showSubMenu(SubMenuNames::LOADING);
  Loading::Follow(SceneManager::LoadSceneAsync(MConstants::Env_1));
}

}  // namespace ca
