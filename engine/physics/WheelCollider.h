#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/WheelHit.h"

namespace ca {

class Collider;
class Rigidbody;
class WheelVehicle;

// One wheel of the body it sits under: a suspension ray cast down from the
// object's position, a spring and damper, and a tyre. All wheels of a body
// form one vehicle in the physics world. The object's position is the top of
// the suspension; at full extension the wheel centre is suspensionDistance
// below it along the body's down axis.
class WheelCollider final : public Behaviour {
  CA_COMPONENT(WheelCollider)
 public:
  float radius = 0.35f;               // metres
  float mass = 20.0f;                 // kilograms; sets how fast the wheel spins up
  float suspensionDistance = 0.25f;   // metres of travel
  float suspensionSpring = 35000.0f;  // newtons per metre
  float suspensionDamper = 4500.0f;   // newton seconds per metre
  float forwardFriction = 1.0f;       // grip coefficient along the rolling direction
  float sidewaysFriction = 1.0f;      // grip coefficient along the axle
  float slideFriction = 0.8f;         // share of the grip left while the tyre slides
  // Height above the contact at which tyre forces push the body; towards
  // the centre of mass the car leans less in corners.
  float forceAppPointDistance = 0.0f;

  // Driving inputs, read every physics step.
  float motorTorque = 0;    // newton metres; negative drives backwards
  float brakeTorque = 0;    // newton metres; enough of it locks the wheel
  float steerAngle = 0;     // degrees about the body's up axis; positive turns right
  // Multipliers of the grip coefficients (handling presets use them).
  float forwardStiffness = 1.0f;
  float sidewaysStiffness = 1.0f;
  float slideStiffness = 1.0f;  // multiplies slideFriction

  bool isGrounded() const { return grounded_; }
  // The ground contact of the last step; false (and `hit` untouched) in the air.
  bool GetGroundHit(WheelHit& hit) const;
  float rpm() const;
  // Wheel centre and rotation (steering and spin) after the last step.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* attachedRigidbody() const { return host_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class WheelVehicle;
  Rigidbody* host_ = nullptr;
  bool registered_ = false;
  bool grounded_ = false;
  WheelHit hit_;
  Ref<Collider> hitCollider_;
  float suspensionLength_ = 0;  // current, metres
  float spin_ = 0;              // radians per second
  float spinAngle_ = 0;         // radians
};

}  // namespace ca
