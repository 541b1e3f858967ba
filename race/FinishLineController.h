#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The finish barrier of a lap race: holds the lap line's valid-crossing mark
// and blows up the player's car when it arrives without a valid crossing.
class FinishLineController : public Behaviour {
  CA_COMPONENT(FinishLineController)
 public:
  static inline SceneSingleton<FinishLineController> instance;
  static constexpr float LossDelayWithExplosion = 5.0f;
  static constexpr float LossDelay = 1.0f;

  bool isValidFinishLineCrossing = false;  // the player passed the checker since the last lap
  Ref<GameObject> cylinder;                // marker removed while the player stays inside validly

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void gameOver();

 private:
  float enterTime = 0;  // base of the stay test; nothing moves it
};

}  // namespace ca
