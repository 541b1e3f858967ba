/*
 * Switches panels on and off directly, keeping no state beyond which ones are active. Start runs
 * BackToStartMenu, so the start menu shows and the garage is hidden whatever the scene had active.
 * The two switching methods set that pair to opposite states and leave the other three panels
 * alone, so an open settings panel stays open across a switch.
 */
#include "menus/MenuScript.h"

namespace ca {

CA_REGISTER_COMPONENT(MenuScript)

void MenuScript::DeclareSchema(SchemaBuilder<MenuScript>& s) {
  s.field("StartMenu", &MenuScript::StartMenu)
      .field("GarageMenu", &MenuScript::GarageMenu)
      .field("SettingsMenu", &MenuScript::SettingsMenu)
      .field("CarUnlockMenu", &MenuScript::CarUnlockMenu)
      .field("GameModesMenu", &MenuScript::GameModesMenu)
      .op("StartMenuDrive", &MenuScript::StartMenuDrive)
      .op("BackToStartMenu", &MenuScript::BackToStartMenu)
      .op("openSettings", &MenuScript::openSettings)
      .op("closeSettings", &MenuScript::closeSettings)
      .op("openCarUnlockPopup", &MenuScript::openCarUnlockPopup)
      .op("closeCarUnlockPopup", &MenuScript::closeCarUnlockPopup)
      .op("openGameModesMenu", &MenuScript::openGameModesMenu)
      .op("closeGameModesMenu", &MenuScript::closeGameModesMenu);
}

void MenuScript::Start() { BackToStartMenu(); }

void MenuScript::StartMenuDrive() {
  show(StartMenu, false);
  show(GarageMenu, true);
}

void MenuScript::BackToStartMenu() {
  show(StartMenu, true);
  show(GarageMenu, false);
}

}  // namespace ca
