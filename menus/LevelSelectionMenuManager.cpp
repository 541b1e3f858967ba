/*
 * Leads from a level button to the running level, with separate progress for the LEVEL and MEGA
 * modes. A click on an open level records it, then SelectEnviornMent fixes the environment, asks
 * for LoadLevel and shows the loading submenu; the next locked level opens the unlock popup
 * instead. UnlockLevel moves the current mode's progress on by one and redraws the buttons. The
 * record keeps the choice, and MConstants::CurrentLevelNumber carries it to the rest of the
 * program.
 */
#include "menus/LevelSelectionMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "engine/base/Log.h"
#include "menus/EnviornmentSelectionMenu.h"
#include "menus/Loading.h"
#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(LevelSelectionMenuManager)

void LevelSelectionMenuManager::DeclareSchema(SchemaBuilder<LevelSelectionMenuManager>& s) {
  s.field("menuManger", &LevelSelectionMenuManager::menuManger)
      .field("levelsList", &LevelSelectionMenuManager::levelsList)
      .op("UnlockLevel", &LevelSelectionMenuManager::UnlockLevel)
      .op("UnlockLevelButtonClik", &LevelSelectionMenuManager::UnlockLevelButtonClik)
      .op("SelectEnviornMent", &LevelSelectionMenuManager::SelectEnviornMent)
      .op("LoadLevel", &LevelSelectionMenuManager::LoadLevel);
}

void LevelSelectionMenuManager::Awake() { Instance = this; }

void LevelSelectionMenuManager::OnEnable() {
  if (PlayerDataSerializeable* p = MenuRecord::Get("LevelSelectionMenuManager"))
    MConstants::CurrentLevelNumber = RecordBounds::Level(p->currentSelectLevel, static_cast<int>(p->StarsList.size()));
}

void LevelSelectionMenuManager::onLevelClick(LevelUIController& level) {
  PlayerDataSerializeable* p = MenuRecord::Get("LevelSelectionMenuManager");
  if (!p) return;
  const int L = level.levelID;
  const long long a = p->LastUnlockedLevel, b = p->LastUnlockedRaceModeLevel;  // widened, as a + 1 is asked
  const bool levelMode = MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL;
  const bool megaMode = MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA;
  // With LastUnlockedLevel 4 in LEVEL mode, levels 1 to 4 start, 5 opens the unlock popup and 6
  // does nothing.
  if (levelMode && L <= a) {
    p->currentSelectLevel = L;
  } else if (megaMode && L <= b) {
    p->currentSelectRaceModeLevel = L;
  } else {
    if (((levelMode && L == a + 1) || (megaMode && L == b + 1)) && menuManger)
      menuManger->showSubMenu(SubMenuNames::LEVEL_UNLOCK_POPUP);
    // Leaves before CurrentLevelNumber is touched, so a locked level never becomes the current
    // one.
    return;
  }
  MConstants::CurrentLevelNumber = L;
  SelectEnviornMent();
}

void LevelSelectionMenuManager::UnlockLevel() {
  PlayerDataSerializeable* p = MenuRecord::Get("LevelSelectionMenuManager");
  if (!p) return;
  // Points at the selection of the mode in play, so the steps after the branch serve both modes.
  // Any mode other than LEVEL takes the second branch here.
  int* selected;
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
    p->LastUnlockedLevel = RecordBounds::Add(p->LastUnlockedLevel, 1);
    selected = &p->currentSelectLevel;
  } else {
    p->LastUnlockedRaceModeLevel = RecordBounds::Add(p->LastUnlockedRaceModeLevel, 1);
    selected = &p->currentSelectRaceModeLevel;
  }
  *selected = RecordBounds::Add(*selected, 1);
  // Saved once the unlocked level and the selection have both moved, so the stored record holds
  // the two together.
  PlayerDataController::Instance->Save();
  MConstants::CurrentLevelNumber = *selected;
  // The buttons' state depends on the progress just changed, so they are refreshed last; empty
  // entries in the list are skipped.
  for (const Ref<LevelUIController>& level : levelsList)
    if (level) level->RefreshState();
}

void LevelSelectionMenuManager::UnlockLevelButtonClik() { Log::Info("解锁关卡按钮点击"); }

void LevelSelectionMenuManager::SelectEnviornMent() {
  // Levels chosen here run in environment 1, and LoadLevel reads this number back to find the
  // scene, so it has to be set first.
  if (PlayerDataSerializeable* p = MenuRecord::Get("LevelSelectionMenuManager")) p->CurrentEnvironment = 1;
  // The call goes by name, so renaming LoadLevel means changing this string as well.
  Invoke("LoadLevel", 0);
  if (menuManger) menuManger->showSubMenu(SubMenuNames::LOADING);
}

void LevelSelectionMenuManager::LoadLevel() {
  PlayerDataSerializeable* p = MenuRecord::Get("LevelSelectionMenuManager");
  if (!p) return;
  // The scene loads in the background and its operation is handed to Loading to follow. A number
  // without a scene starts no load.
  if (const std::string* scene = EnviornmentSelectionMenu::SceneOf(p->CurrentEnvironment)) Loading::Follow(SceneManager::LoadSceneAsync(*scene));
}

}  // namespace ca
