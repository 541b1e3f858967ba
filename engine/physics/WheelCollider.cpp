/*
 * Keeps a wheel in the physics world while it is enabled and turns the last step's results into
 * what callers ask for. Nothing is simulated here: ground hit, rpm and pose read physics_, which
 * WheelVehicle::publish fills. The pose takes two stages, poseParts noting the inputs and PoseFrom
 * working from those alone.
 */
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
  if (!physics_.grounded) return false;
  hit = physics_.hit;
  // publish keeps the collider in a Ref and not in the hit, so the pointer is looked up at the
  // time of asking.
  hit.collider = physics_.hitCollider.get();
  return true;
}

// Radians per second to turns per minute: a spin of 10 gives about 95.5.
float WheelCollider::rpm() const { return physics_.spin * 60.0f / (2.0f * Mathf::PI); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const { PoseFrom(poseParts(), position, rotation); }

WheelCollider::PoseParts WheelCollider::poseParts() const {
  return {transform().position(), physics_.host ? physics_.host->transform().rotation() : transform().rotation(),
          physics_.registered && physics_.host ? physics_.suspensionLength : suspensionDistance, input.steerAngle,
          physics_.spinAngle};
}

void WheelCollider::PoseFrom(const PoseParts& parts, Vector3& position, Quaternion& rotation) {
  position = parts.top - parts.body * Vector3::up() * parts.length;
  // The rightmost turn applies first: spin about the wheel's own axle, then steering, then the
  // body's rotation.
  rotation = parts.body * Quaternion::AngleAxis(parts.steerAngle, Vector3::up()) *
             Quaternion::AngleAxis(parts.spinAngle * Mathf::Rad2Deg, Vector3::right());
}

}  // namespace ca
