#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/WheelCollider.h"

namespace ca {

// Breaks a car apart: each listed part is hidden and a loose copy of it, with
// a body of its own, flies off from where it was; a wheel's model takes its
// wheel with it. The wreck is driven no more: it and the copies come to rest
// and sleep, and the copies leave the world after a while (LoosePart).
// Restore takes the copies away and puts the parts and wheels back.
class CarDestruction final : public Behaviour {
  CA_COMPONENT(CarDestruction)
 public:
  std::vector<Ref<GameObject>> parts;
  float partMass = 25;                    // kilograms of each loose part
  Vector3 partSize{0.6f, 0.3f, 0.6f};     // box of a part that has no collider of its own
  float scatterSpeed = 4;                 // m/s away from the car's centre
  float debrisRestSeconds = 5;            // a loose part that has lain still this long leaves
  float debrisLifetime = 30;              // and any leaves this long after the break-up

  bool isBroken() const { return broken_; }
  void BreakApart();
  void Restore();

  void OnDestroy() override;

 private:
  bool broken_ = false;
  std::vector<Ref<GameObject>> debris_;
  std::vector<Ref<WheelCollider>> lostWheels_;
};

}  // namespace ca
