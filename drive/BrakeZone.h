#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A trigger volume (with a box collider) in which computer drivers keep to
// targetSpeed.
class BrakeZone final : public Behaviour {
  CA_COMPONENT(BrakeZone)
 public:
  float targetSpeed = 50;  // km/h
};

}  // namespace ca
