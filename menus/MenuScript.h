#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A panel switcher without history: the start menu and the garage in turn,
// and the settings, car unlock and game mode panels shown and hidden.
class MenuScript : public Behaviour {
  CA_COMPONENT(MenuScript)
 public:
  Ref<GameObject> StartMenu, GarageMenu, SettingsMenu, CarUnlockMenu, GameModesMenu;

  void Start() override;
  void StartMenuDrive();
  void BackToStartMenu();
  void openSettings() { show(SettingsMenu, true); }
  void closeSettings() { show(SettingsMenu, false); }
  void openCarUnlockPopup() { show(CarUnlockMenu, true); }
  void closeCarUnlockPopup() { show(CarUnlockMenu, false); }
  void openGameModesMenu() { show(GameModesMenu, true); }
  void closeGameModesMenu() { show(GameModesMenu, false); }

 private:
  static void show(const Ref<GameObject>& panel, bool on) {
    if (panel) panel->SetActive(on);
  }
};

}  // namespace ca
