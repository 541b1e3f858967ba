/*
 * Holds the guide target and reset point that checkpoints write as the player advances, and plays
 * the pick sound when they ask for it.
 */
#include "race/CheckPointController.h"

#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(CheckPointController)

void CheckPointController::DeclareSchema(SchemaBuilder<CheckPointController>& s) {
  s.field("targetCheckPoint", &CheckPointController::targetCheckPoint)
      .field("pickAudioSource", &CheckPointController::pickAudioSource)
      .field("resetPoint", &CheckPointController::resetPoint)
      .op("PlayPickSound", &CheckPointController::PlayPickSound)
      .op("setResetPoint", &CheckPointController::setResetPointByPath);
}

void CheckPointController::Awake() { instance.claim(*this); }

void CheckPointController::PlayPickSound() {
  if (pickAudioSource) pickAudioSource->Play();
}

// The lookup by path comes first, so a path that matches nothing leaves the previous reset point
// in place rather than clearing it.
void CheckPointController::setResetPointByPath(const std::string& path) {
  GameObject* point = GameObject::Find(path);
  if (!point) {
    Log::Error("CheckPointController: setResetPoint found no active object \"" + path + "\"; the reset point is kept");
    return;
  }
  setResetPoint(point);
}

}  // namespace ca
