#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/WheelCollider.h"

namespace ca {

// Puts a wheel's visible model where its wheel collider is: suspension,
// steering and spin.
class WheelModel final : public Behaviour {
  CA_COMPONENT(WheelModel)
 public:
  Ref<WheelCollider> wheel;
  void LateUpdate() override;
};

}  // namespace ca
