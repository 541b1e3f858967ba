#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A loose prop: its rigid body stays kinematic (fixed where the scene put
// it) until a car hits it; from then on physics moves it.
class StaticObjectController : public Behaviour {
  CA_COMPONENT(StaticObjectController)
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ca
