#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"

namespace ca {

CA_REGISTER_COMPONENT(Collider)

void Collider::DeclareSchema(SchemaBuilder<Collider>& s) {
  s.field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center, kColliderCenter)
      .field("friction", &Collider::friction)
      .field("bounciness", &Collider::bounciness);
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Get().add(*this); }

void Collider::OnDisable() { PhysicsWorld::Get().remove(*this); }

void Collider::OnDestroy() { PhysicsWorld::Get().colliderDestroyed(*this); }

void Collider::shapeKey(Vector3 scale, std::vector<double>& key) const {
  key.assign({scale.x, scale.y, scale.z, isTrigger ? 1.0 : 0.0, friction, bounciness});
  describeShape(key);
}

void Collider::shapePlacement(const Pose& pose, Vector3& position, Quaternion& rotation) const {
  position = pose.position + pose.rotation * Vector3::Scale(pose.scale, center);
  rotation = pose.rotation;
}

}  // namespace ca
