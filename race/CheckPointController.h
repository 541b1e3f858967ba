#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// What the checkpoints of the race scene share: the guide target, the pick
// sound and the reset point.
class CheckPointController : public Behaviour {
  CA_COMPONENT(CheckPointController)
 public:
  static inline SceneSingleton<CheckPointController> instance;

  Ref<GameObject> targetCheckPoint;  // where the guide arrow points
  Ref<AudioSource> pickAudioSource;
  Ref<GameObject> resetPoint;  // where a reset puts the player's car

  void Awake() override;
  void PlayPickSound();
  void setResetPoint(GameObject* point) { resetPoint = point; }

 private:
  // Scene events name the object by its path.
  void setResetPointByPath(const std::string& path);
};

}  // namespace ca
