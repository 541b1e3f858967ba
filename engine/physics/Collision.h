#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace ca {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;       // world position
  Vector3 normal;      // world, pointing from the other collider towards this one
  float separation = 0;  // negative while the colliders overlap
};

// What OnCollisionEnter receives: the other side of a new contact. The
// pointers are valid for the duration of the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null when it is static
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // Velocity of the other side relative to this one at the contact, taken
  // before the step that made the contact.
  Vector3 relativeVelocity;
  // Total impulse the contact applied to this side in that step (newton seconds).
  Vector3 impulse;
  std::vector<ContactPoint> contacts;
};

}  // namespace ca
