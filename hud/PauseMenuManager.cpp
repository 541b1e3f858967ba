/*
 * Freezes the run when the menu is enabled and undoes that on each way out. The time scale and the
 * listener's volume are shared by the whole program, so every exit has to reset the scale and call
 * RestoreSound itself; closing the menu object alone would leave the run creeping.
 */
#include "hud/PauseMenuManager.h"

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "hud/RunExits.h"

namespace ca {

CA_REGISTER_COMPONENT(PauseMenuManager)

void PauseMenuManager::DeclareSchema(SchemaBuilder<PauseMenuManager>& s) {
  s.op("Resume", &PauseMenuManager::Resume).op("Retry", &PauseMenuManager::Retry).op("Continue", &PauseMenuManager::Continue);
}

void PauseMenuManager::OnEnable() { RunExits::Freeze(); }

void PauseMenuManager::Resume() {
  gameObject().SetActive(false);
  Time::timeScale = 1;
  RunExits::RestoreSound();
}

void PauseMenuManager::Retry() {
  RunExits::ShowLoading();
  Time::timeScale = 1;
  RunExits::RestoreSound();
  RunExits::LoadRecordedEnvironment("PauseMenuManager.Retry");
}

void PauseMenuManager::Continue() {
  RunExits::ShowLoading();
  Time::timeScale = 1;
  SceneManager::LoadScene(RunExits::MenuScene);
  RunExits::RestoreSound();
}

}  // namespace ca
