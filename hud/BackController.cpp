/*
 * Turns the Escape key into pausing, resuming, loading the menu scene or quitting, depending on
 * which component is in the scene and on the state of the pause menu.
 */
#include "hud/BackController.h"

#include "core/MConstants.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

CA_REGISTER_COMPONENT(BackController)
CA_REGISTER_COMPONENT(OnBack)

void BackController::DeclareSchema(SchemaBuilder<BackController>& s) {
  s.field("pauseMenu", &BackController::pauseMenu);
}
void OnBack::DeclareSchema(SchemaBuilder<OnBack>& s) { s.field("back", &OnBack::back); }

void BackController::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  PauseMenuManager* menu = pauseMenu.get();
  if (!menu) {
    SceneManager::LoadScene(MenuScene);
    return;
  }
  // Comes before the game-over test, so an open pause menu can be closed even when the run has
  // ended.
  if (menu->gameObject().activeInHierarchy()) {
    menu->Resume();
    return;
  }
  // An ended run has its own screens.
  if (MConstants::isGameOver) return;
  // Without a spawner the key press does nothing.
  if (VehicleSpawner* spawner = VehicleSpawner::instance.get()) spawner->PauseGame();
}

void OnBack::OnEnable() {
  if (back) back->SetActive(false);
}

void OnBack::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

}  // namespace ca
