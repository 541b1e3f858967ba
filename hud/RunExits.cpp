/*
 * Gathers the steps that menus combine when they freeze or leave a run. It keeps no state of its
 * own: it acts on the global time scale and volume, the HUD and the progress record. Freeze and
 * RestoreSound are not a full pair, since the caller must set the time scale back to 1 itself.
 */
#include "hud/RunExits.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"

namespace ca {

std::optional<std::string> RunExits::EnvironmentScene(int environment) {
  switch (environment) {
    case 1: return MConstants::Env_1;
    case 2: return MConstants::Env_2;
    case 3: return MConstants::Env_3;
    default: return std::nullopt;
  }
}

void RunExits::LoadRecordedEnvironment(const char* caller) {
  PlayerDataController* store = PlayerDataController::Instance.get();
  // The store can exist without its data, so both are tested before the record is read.
  if (!store || !store->playerData) {
    Log::Error(std::string(caller) + ": no progress record to read CurrentEnvironment from; nothing is loaded");
    return;
  }
  int environment = store->playerData->CurrentEnvironment;
  std::optional<std::string> scene = EnvironmentScene(environment);
  if (!scene) {
    Log::Error(std::string(caller) + ": CurrentEnvironment " + std::to_string(environment) +
               " is not 1, 2 or 3; nothing is loaded");
    return;
  }
  SceneManager::LoadScene(*scene);
}

void RunExits::ShowLoading() {
  HudMenuManager* hud = HudMenuManager::instance.get();
  if (hud && hud->loading) hud->loading->SetActive(true);
}

void RunExits::RestoreSound() {
  PlayerDataController* store = PlayerDataController::Instance.get();
  // With the sound switched off in the record, the 0 set by Freeze stays in place.
  if (store && store->playerData && store->playerData->isSoundOn) AudioListener::volume = 1;
}

void RunExits::Freeze() {
  Time::timeScale = 0.001f;
  AudioListener::volume = 0;
}

}  // namespace ca
