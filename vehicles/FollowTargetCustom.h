#pragma once
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"

namespace ca {

// Jumps to its target's position plus `offset` two seconds after it starts
// and every two seconds from then on; its rotation stays as it is.
class FollowTargetCustom final : public Behaviour {
  CA_COMPONENT(FollowTargetCustom)
 public:
  static constexpr float Interval = 2;  // seconds

  Ref<Transform> target;
  Vector3 offset{0, 7.5f, 0};

  void Start() override;
  void Jump();
};

}  // namespace ca
