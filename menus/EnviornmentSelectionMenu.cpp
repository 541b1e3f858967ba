/*
 * Takes the player from picking an environment to its scene, by way of a purchase if it is locked.
 * SelectEnviornMent records the choice and then either loads the scene or opens the purchase or
 * out-of-cash popup. UnlockEnviornment completes the purchase for the recorded choice and runs the
 * selection again, which this time finds the environment open and loads it.
 */
#include "menus/EnviornmentSelectionMenu.h"

#include <string>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "menus/MenuRecord.h"
#include "menus/OutOfCashMenu.h"

namespace ca {

CA_REGISTER_COMPONENT(EnviornmentSelectionMenu)

void EnviornmentSelectionMenu::DeclareSchema(SchemaBuilder<EnviornmentSelectionMenu>& s) {
  s.field("menuManger", &EnviornmentSelectionMenu::menuManger)
      .op("SelectEnviornMent", &EnviornmentSelectionMenu::SelectEnviornMent)
      .op("UnlockEnviornment", &EnviornmentSelectionMenu::UnlockEnviornment);
}

const std::string* EnviornmentSelectionMenu::SceneOf(int environment) {
  // The pointers lead to the shared MConstants strings, so callers must not free them, and null
  // means there is no scene.
  switch (environment) {
    case 1: return &MConstants::Env_1;
    case 2: return &MConstants::Env_2;
    case 3: return &MConstants::Env_3;
    default: return nullptr;
  }
}

// A damaged or edited save may hold a negative price or an arena already
// open; selling either would hand out gold or charge for nothing.
bool EnviornmentSelectionMenu::CanBuy(const PlayerEnvironment& e) {
  if (!e.isLocked) {
    Log::Warning("EnviornmentSelectionMenu: environment " + std::to_string(e.ID) + " is already unlocked; nothing is bought");
    return false;
  }
  if (e.UnlockPrice < 0) {
    Log::Error("EnviornmentSelectionMenu: environment " + std::to_string(e.ID) + " has a negative unlock price (" +
               std::to_string(e.UnlockPrice) + "); it is not sold");
    return false;
  }
  return true;
}

void EnviornmentSelectionMenu::SelectEnviornMent(int id) {
  PlayerDataSerializeable* p = MenuRecord::Get("EnviornmentSelectionMenu");
  if (!p) return;
  // Recorded before the lock is looked at, because UnlockEnviornment and the purchase popup read
  // this number to know what is being bought.
  p->CurrentEnvironment = id;
  PlayerEnvironment* e = MenuRecord::Environment(*p, id, "EnviornmentSelectionMenu");
  // Only an entry that carries this very id can hold the choice back; without one the code goes on
  // to the load.
  if (e && e->ID == id && e->isLocked) {
    if (!CanBuy(*e)) return;
    if (!menuManger) {
      Log::Error("EnviornmentSelectionMenu: menuManger is not set; the purchase cannot be offered");
      return;
    }
    // An exact balance is enough: 500 gold against a price of 500 opens the purchase.
    if (RecordBounds::Gold(*p) >= e->UnlockPrice) {
      menuManger->showSubMenu(SubMenuNames::ENV_UNLOCK_POPUP);
    } else {
      OutOfCashMenu::isCarBuy = false;
      menuManger->showSubMenu(SubMenuNames::OUT_OF_CASH);
    }
    return;
  }
  if (const std::string* scene = SceneOf(id)) SceneManager::LoadScene(*scene);
  if (menuManger) menuManger->showSubMenu(SubMenuNames::LOADING);
}

void EnviornmentSelectionMenu::UnlockEnviornment() {
  PlayerDataSerializeable* p = MenuRecord::Get("EnviornmentSelectionMenu");
  PlayerEnvironment* e = p ? MenuRecord::Environment(*p, p->CurrentEnvironment, "EnviornmentSelectionMenu") : nullptr;
  // Checked again at the moment of payment, so a second call for an environment already opened
  // charges nothing.
  if (!e || !CanBuy(*e)) return;
  p->PlayerGold = RecordBounds::Subtract(p->PlayerGold, e->UnlockPrice);
  // Must come before the selection below, which would otherwise offer the purchase again instead
  // of loading.
  e->isLocked = false;
  PlayerDataController::Instance->Save();
  if (menuManger) menuManger->RefreshData();
  SelectEnviornMent(p->CurrentEnvironment);
}

}  // namespace ca
