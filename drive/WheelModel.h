#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace ca {

// Puts a wheel's visible model where its wheel collider is: suspension,
// steering and spin.
// A run that draws nothing only notes each frame where the model would go
// (the wheel's pose parts and the car's pose) and works the model's pose out
// when asked: whoever reads a model's pose there (a wheel breaking off) calls
// Place() first. Switched off, a model is placed.
class WheelModel final : public Behaviour {
  CA_COMPONENT(WheelModel)
 public:
  Ref<WheelCollider> wheel;
  void LateUpdate() override;
  void OnDisable() override { Place(); }
  // Puts the model where its last LateUpdate found the wheel, if it only noted it.
  void Place();

 private:
  bool noted_ = false;
  WheelCollider::PoseParts wheelAt_;
  Transform::Pose carAt_;
};

}  // namespace ca
