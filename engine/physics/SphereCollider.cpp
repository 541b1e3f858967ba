/*
 * Turns a radius and the object's scale into a Bullet sphere and its volume, both through the same
 * helper so that the two agree; the shape key and the watched bytes carry the unscaled radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsLimits.h"

namespace ca {

CA_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::DeclareSchema(SchemaBuilder<SphereCollider>& s) {
  s.inherit<Collider>().field("radius", &SphereCollider::radius_, kColliderSize);
}

namespace {
// A sphere cannot stretch, so the largest absolute axis counts: radius 0.5 at scale (1, -3, 2)
// gives 1.5.
float Scaled(float r, Vector3 s) { return std::fabs(r) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vector3 scale) {
  return std::make_unique<btSphereShape>(Scaled(radius_, scale));
}

float SphereCollider::volume(Vector3 scale) const {
  float r = Scaled(radius_, scale);
  return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void SphereCollider::describeShape(std::vector<double>& key) const { key.push_back(radius_); }

bool SphereCollider::watchedShape(std::span<const std::byte>& fields) const {
  fields = std::as_bytes(std::span(&radius_, 1));
  return true;
}

}  // namespace ca
