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

// What the car asks of a wheel for the next physics step.
struct WheelInput {
  float motorTorque = 0;  // newton metres; negative drives backwards
  float brakeTorque = 0;  // newton metres; enough of it locks the wheel
  float steerAngle = 0;   // degrees about the body's up axis; positive turns right
  // Multipliers of the grip coefficients (handling presets use them).
  float forwardStiffness = 1.0f;
  float sidewaysStiffness = 1.0f;
  float slideStiffness = 1.0f;  // multiplies slideFriction
};

// One wheel of the body it sits under: a suspension ray cast down from the
// object's position, a spring and damper, and a tyre. All wheels of a body
// form one vehicle in the physics world. The object's position is the top of
// the suspension; at full extension the wheel centre is suspensionDistance
// below it along the body's down axis.
// Its settings are the declared fields; what changes each step is `input`
// (in) and `physics()` (out).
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

  // Driving inputs, read every physics step; the car sets them.
  WheelInput input;

  bool isGrounded() const { return physics_.grounded; }
  // The ground contact of the last step; false (and `hit` untouched) in the air.
  bool GetGroundHit(WheelHit& hit) const;
  float rpm() const;
  // Wheel centre and rotation (steering and spin) after the last step.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // What GetWorldPose works the pose out from, noted to work it out later
  // as it stood then (PoseFrom).
  struct PoseParts {
    Vector3 top;      // the suspension's top in the world
    Quaternion body;  // the body's world rotation
    float length = 0;
    float steerAngle = 0;
    float spinAngle = 0;
  };
  PoseParts poseParts() const;
  static void PoseFrom(const PoseParts& parts, Vector3& position, Quaternion& rotation);
  Rigidbody* attachedRigidbody() const { return physics_.host; }

  void OnEnable() override;
  void OnDisable() override;

  // What the physics world keeps for this wheel: its body and the outputs of
  // the last step. Only the world's parts (its builder and the vehicle) touch it.
  struct Physics {
    Rigidbody* host = nullptr;
    bool registered = false;
    bool grounded = false;
    WheelHit hit;
    Ref<Collider> hitCollider;
    float suspensionLength = 0;  // current, metres
    float spin = 0;              // radians per second
    float spinAngle = 0;         // radians
  };
  Physics& physics() { return physics_; }
  const Physics& physics() const { return physics_; }

 private:
  Physics physics_;
};

}  // namespace ca
