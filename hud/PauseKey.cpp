/*
 * Turns a press of Escape into a resume or a pause. Whether the menu is active in the scene
 * decides which, so no pause flag is kept here, and an open menu resumes even once the game is
 * over.
 */
#include "hud/PauseKey.h"

#include "core/MConstants.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

CA_REGISTER_COMPONENT(PauseKey)

void PauseKey::DeclareSchema(SchemaBuilder<PauseKey>& s) { s.field("pauseMenu", &PauseKey::pauseMenu); }

void PauseKey::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  PauseMenuManager* menu = pauseMenu.get();
  if (menu && menu->gameObject().activeInHierarchy()) {
    menu->Resume();
    return;
  }
  // An ended run has its own screens.
  if (MConstants::isGameOver) return;
  if (VehicleSpawner* spawner = VehicleSpawner::instance.get()) spawner->PauseGame();
}

}  // namespace ca
