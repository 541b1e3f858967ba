#include "hud/BackController.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"

namespace ca {

CA_REGISTER_COMPONENT(BackController)
CA_REGISTER_COMPONENT(OnBack)

void BackController::DeclareSchema(SchemaBuilder<BackController>&) {}
void OnBack::DeclareSchema(SchemaBuilder<OnBack>& s) { s.field("back", &OnBack::back); }

void BackController::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) SceneManager::LoadScene(MenuScene);
}

void OnBack::OnEnable() {
  if (back) back->SetActive(false);
}

void OnBack::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

}  // namespace ca
