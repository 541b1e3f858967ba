/*
 * Turns a capsule's settings into a Bullet shape, a volume and key values. The shape and the
 * volume both go through dimensions, so they agree on the scaled size, whatever the scale or
 * direction.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsLimits.h"

namespace ca {

CA_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::DeclareSchema(SchemaBuilder<CapsuleCollider>& s) {
  s.inherit<Collider>()
      .field("radius", &CapsuleCollider::radius, kColliderSize)
      .field("height", &CapsuleCollider::height, kColliderSize)
      .field("direction", &CapsuleCollider::direction);
}

// Bullet capsules stay round, so the larger of the two cross scales sets the radius. With radius
// 0.5, height 2, direction 1 and scale (1, 3, 2), across is 2, r is 1 and straight is 2 * 3 - 2 =
// 4.
void CapsuleCollider::dimensions(Vector3 scale, float& r, float& straight) const {
  float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  int axis = std::clamp(direction, 0, 2);
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  r = std::fabs(radius) * across;
  // A height below two radii leaves no straight part, and the capsule becomes a sphere of radius
  // r.
  straight = std::max(0.0f, std::fabs(height) * s[axis] - 2.0f * r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vector3 scale) {
  if (direction < 0 || direction > 2)
    Log::Warning("CapsuleCollider on \"" + gameObject().name + "\": direction " + std::to_string(direction) +
                 " is not 0, 1 or 2; using " + std::to_string(std::clamp(direction, 0, 2)));
  float r, straight;
  dimensions(scale, r, straight);
  switch (std::clamp(direction, 0, 2)) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
      return std::make_unique<btCapsuleShape>(r, straight);
  }
}

float CapsuleCollider::volume(Vector3 scale) const {
  float r, straight;
  dimensions(scale, r, straight);
  // A cylinder plus the two caps, which together make one sphere.
  return Mathf::PI * r * r * (straight + 4.0f / 3.0f * r);
}

void CapsuleCollider::describeShape(std::vector<double>& key) const {
  key.insert(key.end(), {radius, height, static_cast<float>(direction)});
}

}  // namespace ca
