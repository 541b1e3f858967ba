#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/CapsuleCollider.h"

namespace ca {

// A health kit on the course: the player's car touching it heals, the kit
// vanishes and comes back a while later, to serve again.
class HealthKit : public Behaviour {
  CA_COMPONENT(HealthKit)
 public:
  static constexpr float ReturnSeconds = 8.0f;

  float healthToIncrease = 30;
  Ref<GameObject> Inner;           // the visible kit
  Ref<CapsuleCollider> capCollider;  // the kit's trigger

  void OnTriggerEnter(Collider& other) override;
  void Reactive();
};

}  // namespace ca
