/*
 * Quits when the back key goes down and loads one of two scenes when a control calls its
 * operation; the strings must match the names SceneManager knows the scenes by.
 */
#include "menus/MenuManager.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"

namespace ca {

CA_REGISTER_COMPONENT(MenuManager)

void MenuManager::DeclareSchema(SchemaBuilder<MenuManager>& s) {
  s.op("playCarScene", &MenuManager::playCarScene).op("playBikeScene", &MenuManager::playBikeScene);
}

void MenuManager::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

void MenuManager::playCarScene() { SceneManager::LoadScene("Race_Track_01"); }
void MenuManager::playBikeScene() { SceneManager::LoadScene("Race_Track_02-2"); }

}  // namespace ca
