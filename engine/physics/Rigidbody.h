#pragma once
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Pose.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btMotionState;

namespace ca {

class Collider;
class PhysicsWorld;
class WheelCollider;
class WheelVehicle;

// A body the simulation moves. Its object's pose follows the body after every
// step; setting the transform teleports it (velocity is kept). A kinematic
// body is moved by its transform instead and pushes dynamic bodies aside.
// The settings take effect before the next step. Those a body asleep
// depends on are written through setters, which tell its transform, so a
// body at rest costs the step nothing until one changes; the drags only act
// on a body awake and stay plain fields.
class Rigidbody final : public Component {
  CA_COMPONENT(Rigidbody)
 public:
  float drag = 0.0f;          // linear damping per second: v *= 1 / (1 + drag * dt)
  float angularDrag = 0.05f;  // the same for the angular velocity
  float mass() const { return mass_; }  // kilograms
  void setMass(float mass) { setSetting(mass_, mass); }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { setSetting(useGravity_, on); }
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on) { setSetting(isKinematic_, on); }
  // Locks, along or about the world axes.
  bool freezePositionX() const { return freezePositionX_; }
  bool freezePositionY() const { return freezePositionY_; }
  bool freezePositionZ() const { return freezePositionZ_; }
  bool freezeRotationX() const { return freezeRotationX_; }
  bool freezeRotationY() const { return freezeRotationY_; }
  bool freezeRotationZ() const { return freezeRotationZ_; }
  void setFreezePositionX(bool on) { setLock(freezePositionX_, on); }
  void setFreezePositionY(bool on) { setLock(freezePositionY_, on); }
  void setFreezePositionZ(bool on) { setLock(freezePositionZ_, on); }
  void setFreezeRotationX(bool on) { setLock(freezeRotationX_, on); }
  void setFreezeRotationY(bool on) { setLock(freezeRotationY_, on); }
  void setFreezeRotationZ(bool on) { setLock(freezeRotationZ_, on); }

  Vector3 velocity() const;  // metres per second
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second about world axes
  void setAngularVelocity(Vector3 w);
  // In the object's local space. Automatic (the volume-weighted middle of the
  // colliders) until set.
  Vector3 centerOfMass() const;
  void setCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  // The same as it was before the last step (what a contact of that step met).
  Vector3 preStepVelocityAt(Vector3 worldPoint) const;
  void setFreezeRotation(bool frozen);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `position`: along the direction from the
  // centre, lowered by `upwardsModifier`, to the body's centre of mass; scaled
  // by 1 - distance / radius and nothing beyond the radius; a radius of 0
  // gives the full force at any distance.
  void AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Moves the object (and so the body) at once.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  // A body with wheels is a car and is kept awake: its driver and its
  // suspension act on it every step. A wreck may rest: allowed, it falls
  // asleep once it has been slow a while, as any body does.
  void SetSleepsOnWheels(bool allowed);
  bool sleepsOnWheels() const { return sleepsOnWheels_; }

  Rigidbody();
  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

 // What the physics world builds and keeps for this body; only the world's
  // parts (its builder, sync, contacts and vehicles) touch it.
  struct Physics {
    bool registered = false;
    bool dirty = true;  // the Bullet body must be rebuilt
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;  // for a body without colliders
    std::unique_ptr<btMotionState> kinematicTarget;
    std::unique_ptr<btRigidBody> body;
    int bodyLayer = 0;  // the layer the body filters its pairs by
    std::unique_ptr<WheelVehicle> vehicle;
    bool builtKinematic = false;
    float builtMass = 0;
    bool builtGravity = true;
    Vector3 comOffset;  // centre of mass from the object's origin, in body axes (metres)
    int buildCount = 0;
    std::vector<Collider*> children;  // solid colliders, in compound order
    std::vector<WheelCollider*> wheels;
    Pose writtenPose;  // the pose the last step left (teleport detection)
    Pose lastFinitePose;         // where a body whose state turns non-finite goes back to
    bool nonFiniteLogged = false;  // such a body is logged once
    Vector3 preStepVelocity, preStepAngular, preStepCentre;
    int depth = 0;
  };
  Physics& physics() { return physics_; }
  const Physics& physics() const { return physics_; }
  // The centre of mass set by setCenterOfMass, or none while it is automatic.
  bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
  Vector3 centerOfMassSetting() const { return centerOfMass_; }
  // Copies the freeze flags to the Bullet body.
  void applyLocks() const;

 private:
  // The Bullet body, built if need be; null while the component is off.
  btRigidBody* body() const;
  // Applies `impulse` (N s) and `torqueImpulse` (N m s) now.
  void applyImpulses(Vector3 impulse, Vector3 torqueImpulse, Vector3 atPoint, bool atCentre);
  Vector3 toImpulse(Vector3 v, ForceMode mode) const;
  template <class T>
  void setSetting(T& setting, T value) {
    setting = value;
    settingsChanged();
  }
  // A lock reaches the Bullet body at once (a body built later takes it as it is built).
  void setLock(bool& lock, bool on) {
    setSetting(lock, on);
    if (physics_.body) applyLocks();
  }
  // Tells the body's transform (and so whoever watches it) that a setting changed.
  void settingsChanged();

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
  bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
  Vector3 centerOfMass_;
  bool automaticCenterOfMass_ = true;
  bool sleepsOnWheels_ = false;
  Physics physics_;
};

}  // namespace ca
