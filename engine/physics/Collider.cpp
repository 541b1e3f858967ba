/*
 * Keeps a collider registered with the physics world while it is enabled, and decides whether its
 * Bullet side is still up to date. The settings are flattened into a key of doubles, the common
 * values first and the subclass's describeShape values after them. keyStillMatches first tries the
 * remembered settings and falls back on keyMatches, which compares with the stored key.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"

namespace ca {

CA_REGISTER_COMPONENT(Collider)

void Collider::DeclareSchema(SchemaBuilder<Collider>& s) {
  s.field("isTrigger", &Collider::isTrigger_)
      .field("center", &Collider::center_, kColliderCenter)
      .field("friction", &Collider::friction_)
      .field("bounciness", &Collider::bounciness_);
}

void Collider::settingsChanged() { transform().objectChanged(); }

void Collider::setIsTrigger(bool trigger) { setSetting(isTrigger_, trigger); }
void Collider::setCenter(Vector3 center) { setSetting(center_, center); }
void Collider::setFriction(float friction) { setSetting(friction_, friction); }
void Collider::setBounciness(float bounciness) { setSetting(bounciness_, bounciness); }

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Get().add(*this); }

void Collider::OnDisable() { PhysicsWorld::Get().remove(*this); }

void Collider::OnDestroy() { PhysicsWorld::Get().colliderDestroyed(*this); }

namespace {
constexpr size_t kCommonKey = 6;  // the values every collider's key starts with
}  // namespace

void Collider::shapeKey(Vector3 scale, std::vector<double>& key) const {
  // The order here must agree with the indices in keyMatches, and the number of values with
  // kCommonKey.
  key.assign({scale.x, scale.y, scale.z, isTrigger_ ? 1.0 : 0.0, friction_, bounciness_});
  describeShape(key);
}

bool Collider::keyMatches(Vector3 scale, const std::vector<double>& key) const {
  // The size test comes first because an empty key, as before the first build, has no values to
  // index; it counts as a mismatch.
  if (key.size() < kCommonKey || key[0] != scale.x || key[1] != scale.y || key[2] != scale.z ||
      key[3] != (isTrigger_ ? 1.0 : 0.0) || key[4] != friction_ || key[5] != bounciness_)
    return false;
  // One buffer serves all colliders, which saves an allocation per check but means calls must not
  // overlap.
  static std::vector<double> shape;
  shape.clear();
  describeShape(shape);
  // The four-iterator form also compares lengths, so a shorter or longer description is a
  // mismatch.
  return std::equal(shape.begin(), shape.end(), key.begin() + kCommonKey, key.end());
}

bool Collider::keyStillMatches(Vector3 scale) {
  Physics::KeySeen& seen = physics_.keySeen;
  std::span<const std::byte> shape;
  bool watched = watchedShape(shape) && shape.size() <= seen.shape.size();
  // Comparing bits can only err towards the full check: -0 after 0 differs here, yet keyMatches
  // finds them equal.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
  if (watched && seen.valid && same(seen.scale, scale) && seen.isTrigger == isTrigger_ && same(seen.friction, friction_) &&
      same(seen.bounciness, bounciness_) && std::memcmp(seen.shape.data(), shape.data(), shape.size()) == 0)
    return true;
  bool matches = keyMatches(scale, physics_.builtKey);
  // Only a match is remembered; a mismatch clears the memory, so the next call compares the whole
  // key again.
  seen.valid = watched && matches;
  if (seen.valid) {
    seen.scale = scale;
    seen.isTrigger = isTrigger_;
    seen.friction = friction_;
    seen.bounciness = bounciness_;
    std::memcpy(seen.shape.data(), shape.data(), shape.size());
  }
  return matches;
}

void Collider::shapePlacement(const Pose& pose, Vector3& position, Quaternion& rotation) const {
  // The centre is scaled before it is rotated. With centre (0, 1, 0), scale (1, 2, 1), no rotation
  // and the pose at (10, 0, 0), the shape sits at (10, 2, 0).
  position = pose.position + pose.rotation * Vector3::Scale(pose.scale, center_);
  rotation = pose.rotation;
}

}  // namespace ca
