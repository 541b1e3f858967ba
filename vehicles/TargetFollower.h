#pragma once
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"

namespace ca {

// Keeps its object above a target: once per frame, after every other
// per-frame step, it moves to the target's position plus `offset`.
class TargetFollower : public Behaviour {
  CA_COMPONENT(TargetFollower)
 public:
  Ref<Transform> target;
  Vector3 offset{0, 7.5f, 0};

  void LateUpdate() override;
};

}  // namespace ca
