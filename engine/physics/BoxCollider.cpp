/*
 * Makes the Bullet box for a box collider and tells the base class its volume and settings. Shape
 * and volume both start from the same scaled half extents, so they agree.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsLimits.h"

namespace ca {

CA_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::DeclareSchema(SchemaBuilder<BoxCollider>& s) { s.inherit<Collider>().field("size", &BoxCollider::size_, kColliderSize); }

namespace {
Vector3 HalfExtents(Vector3 size, Vector3 scale) {
  Vector3 h = Vector3::Scale(size, scale) * 0.5f;
  // A negative scale mirrors the box; half extents must stay non-negative.
  return {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
}
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vector3 scale) {
  Vector3 h = HalfExtents(size_, scale);
  // Half extents of 0.5, 0.01 and 0.5 get a margin of 0.005 rather than 0.04.
  auto box = std::make_unique<btBoxShape>(ToBt(h));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
  return box;
}

float BoxCollider::volume(Vector3 scale) const {
  Vector3 h = HalfExtents(size_, scale);
  return 8.0f * h.x * h.y * h.z;
}

void BoxCollider::describeShape(std::vector<double>& key) const { key.insert(key.end(), {size_.x, size_.y, size_.z}); }

bool BoxCollider::watchedShape(std::span<const std::byte>& fields) const {
  // The span views size_ itself, not a copy, so it must not outlive the collider.
  fields = std::as_bytes(std::span(&size_, 1));
  return true;
}

}  // namespace ca
