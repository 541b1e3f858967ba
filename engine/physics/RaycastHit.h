#pragma once
#include "engine/math/Vector3.h"

namespace ca {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
};

// Whether a query hits trigger colliders: as Physics::queriesHitTriggers says, always or never.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace ca
