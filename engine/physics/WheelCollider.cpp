#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ca {

CA_REGISTER_COMPONENT(WheelCollider)

void WheelCollider::DeclareSchema(SchemaBuilder<WheelCollider>& s) {
  s.field("radius", &WheelCollider::radius, kRadius)
      .field("mass", &WheelCollider::mass, kMass)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("suspensionSpring", &WheelCollider::suspensionSpring)
      .field("suspensionDamper", &WheelCollider::suspensionDamper)
      .field("forwardFriction", &WheelCollider::forwardFriction)
      .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .field("slideFriction", &WheelCollider::slideFriction)
      .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
}

void WheelCollider::OnEnable() { PhysicsWorld::Get().add(*this); }

void WheelCollider::OnDisable() { PhysicsWorld::Get().remove(*this); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  hit.collider = hitCollider_.get();
  return true;
}

float WheelCollider::rpm() const { return spin_ * 60.0f / (2.0f * Mathf::PI); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Quaternion body = host_ ? host_->transform().rotation() : transform().rotation();
  float length = registered_ && host_ ? suspensionLength_ : suspensionDistance;
  position = transform().position() - body * Vector3::up() * length;
  rotation = body * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
             Quaternion::AngleAxis(spinAngle_ * Mathf::Rad2Deg, Vector3::right());
}

}  // namespace ca
