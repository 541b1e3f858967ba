/*
 * Carries settings, velocities and forces between the component and its Bullet body, which the
 * PhysicsWorld holds it registered for. Most calls fetch the body through body(), which first
 * flushes the world's pending changes, and then read from or write to Bullet directly. With no
 * body, velocities read as zero and pushes do nothing; a body built kinematic ignores pushes and
 * velocity writes too. Changes of settings are told to the transform or mark the body dirty.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::DeclareSchema(SchemaBuilder<Rigidbody>& s) {
  s.field("mass", &Rigidbody::mass_, kMass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity_)
      .field("isKinematic", &Rigidbody::isKinematic_)
      .field("centerOfMass", &Rigidbody::centerOfMass_)
      .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_)
      .field("freezePositionX", &Rigidbody::freezePositionX_)
      .field("freezePositionY", &Rigidbody::freezePositionY_)
      .field("freezePositionZ", &Rigidbody::freezePositionZ_)
      .field("freezeRotationX", &Rigidbody::freezeRotationX_)
      .field("freezeRotationY", &Rigidbody::freezeRotationY_)
      .field("freezeRotationZ", &Rigidbody::freezeRotationZ_);
}

Rigidbody::Rigidbody() = default;

void Rigidbody::settingsChanged() { transform().objectChanged(); }
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Get().add(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().remove(*this); }

// The pointer is read after the flush, since the flush may build the body anew; don't keep it
// across a change that marks the body dirty.
btRigidBody* Rigidbody::body() const {
  if (!physics_.registered) return nullptr;
  PhysicsWorld::Get().flush();
  return physics_.body.get();
}

// A factor of 0 cancels what forces and impulses do along that world axis: with only Y frozen the
// linear factor is (1, 0, 1). The body must exist, which setLock checks first.
void Rigidbody::applyLocks() const {
  physics_.body->setLinearFactor(btVector3(freezePositionX_ ? 0 : 1, freezePositionY_ ? 0 : 1, freezePositionZ_ ? 0 : 1));
  physics_.body->setAngularFactor(btVector3(freezeRotationX_ ? 0 : 1, freezeRotationY_ ? 0 : 1, freezeRotationZ_ ? 0 : 1));
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* b = body();
  return b ? FromBt(b->getLinearVelocity()) : Vector3{};
}

void Rigidbody::setVelocity(Vector3 v) {
  btRigidBody* b = body();
  // Tests how the body was built, not the isKinematic_ setting, which may have changed since.
  if (!b || physics_.builtKinematic) return;
  b->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so a real velocity has to wake it; a zero one leaves it
  // asleep.
  if (v.sqrMagnitude() > 0) b->activate(true);
  settingsChanged();  // a body asleep takes even a zero one into its next sync
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = body();
  return b ? FromBt(b->getAngularVelocity()) : Vector3{};
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  btRigidBody* b = body();
  if (!b || physics_.builtKinematic) return;
  b->setAngularVelocity(ToBt(w));
  if (w.sqrMagnitude() > 0) b->activate(true);
  settingsChanged();
}

Vector3 Rigidbody::centerOfMass() const {
  if (!automaticCenterOfMass_) return centerOfMass_;
  // Called for its flush as well, so that comOffset below is up to date.
  if (!body()) return {};
  Vector3 s = physics_.writtenPose.scale;
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  // The offset is in metres and the result in local units: 1 m at scale 2 gives 0.5. An axis
  // scaled to 0 gives 0 instead of a division by zero.
  return {div(physics_.comOffset.x, s.x), div(physics_.comOffset.y, s.y), div(physics_.comOffset.z, s.z)};
}

void Rigidbody::setCenterOfMass(Vector3 local) {
  centerOfMass_ = local;
  automaticCenterOfMass_ = false;
  // The new centre reaches Bullet when the dirty body is next brought up to date; an unregistered
  // one just stores it.
  if (physics_.registered) PhysicsWorld::Get().markDirty(*this);
}

void Rigidbody::ResetCenterOfMass() {
  automaticCenterOfMass_ = true;
  if (physics_.registered) PhysicsWorld::Get().markDirty(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  btRigidBody* b = body();
  return b ? FromBt(b->getCenterOfMassPosition()) : transform().position();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  btRigidBody* b = body();
  if (!b) return {};
  // Despite its name, the Bullet call takes an offset from the centre of mass in world axes.
  // Spinning at 2 rad/s about y, a point 3 m along x adds 6 m/s towards -z.
  return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

// Works from the saved values alone, so it neither flushes nor needs a body, and what the step did
// to the velocity does not show.
Vector3 Rigidbody::preStepVelocityAt(Vector3 worldPoint) const {
  return physics_.preStepVelocity + Vector3::Cross(physics_.preStepAngular, worldPoint - physics_.preStepCentre);
}

void Rigidbody::setFreezeRotation(bool frozen) {
  setFreezeRotationX(frozen);
  setFreezeRotationY(frozen);
  setFreezeRotationZ(frozen);
}

// Force and Acceleration act over the next step (Bullet clears them after
// it); Impulse and VelocityChange change the velocity at once.
Vector3 Rigidbody::toImpulse(Vector3 v, ForceMode mode) const {
  switch (mode) {
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange:
      // Multiplying by mass cancels Bullet's later division by it: 5 m/s² on 2 kg becomes 10 N.
      return v * mass_;
    default:
      return v;
  }
}

namespace {
bool Continuous(ForceMode m) { return m == ForceMode::Force || m == ForceMode::Acceleration; }
}  // namespace

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || physics_.builtKinematic) return;
  btVector3 f = ToBt(toImpulse(force, mode));
  if (Continuous(mode))
    b->applyCentralForce(f);
  else
    b->applyCentralImpulse(f);
  // Wakes the body and restarts its sleep timer; asleep, it would not respond to the push.
  b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || physics_.builtKinematic) return;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Mass-independent: an angular acceleration (or change), times the inertia.
    btVector3 local = b->getWorldTransform().getBasis().transpose() * t;
    // Bullet keeps the inertia as one value per body axis, so the torque is turned into body axes,
    // multiplied there and turned back. An inertia of 4 about an axis and 3 rad/s² ask for 12 N m.
    btVector3 inertia = b->getLocalInertia();
    t = b->getWorldTransform().getBasis() * (local * inertia);
  }
  if (Continuous(mode))
    b->applyTorque(t);
  else
    b->applyTorqueImpulse(t);
  b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
  AddTorque(transform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || physics_.builtKinematic) return;
  btVector3 f = ToBt(toImpulse(force, mode));
  // The lever arm starts at the centre of mass, not the object's origin; a force whose line misses
  // that centre also turns the body.
  btVector3 rel = ToBt(worldPosition) - b->getCenterOfMassPosition();
  if (Continuous(mode))
    b->applyForce(f, rel);
  else
    b->applyImpulse(f, rel);
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vector3 target = worldCenterOfMass();
  float distance = Vector3::Distance(target, position);
  float falloff = 1.0f;
  if (radius > 0) {
    if (distance > radius) return;
    // Measured from the true position, not the lowered one: at 4 m of a 10 m radius, 0.6 of the
    // force is left.
    falloff = 1.0f - distance / radius;
  }
  Vector3 from = position - Vector3::up() * upwardsModifier;
  Vector3 direction = (target - from).normalized();
  // With the centre of mass exactly at the lowered point there is no direction to push in, so it
  // goes up.
  if (direction.sqrMagnitude() == 0) direction = Vector3::up();
  AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 position) { transform().setPosition(position); }

void Rigidbody::MoveRotation(Quaternion rotation) { transform().setRotation(rotation); }

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = body();
  // A body merely slow enough to want sleep is in another state and still counts as awake.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = body()) b->activate(true);
}

void Rigidbody::SetSleepsOnWheels(bool allowed) {
  if (sleepsOnWheels_ == allowed) return;
  sleepsOnWheels_ = allowed;
  // A body still to be built takes the setting when its wheels are attached.
  btRigidBody* b = physics_.body.get();
  if (!b || physics_.builtKinematic || !physics_.vehicle) return;
  // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION. The
  // timer reset below makes the body stay slow for the full time before it sleeps.
  b->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  b->setDeactivationTime(0);
}

void Rigidbody::Sleep() {
  btRigidBody* b = body();
  // A body with wheels is not put to sleep here, even when SetSleepsOnWheels allows it to rest.
  if (!b || physics_.builtKinematic || physics_.vehicle) return;
  // Cleared first, so the body does not resume its old motion when it wakes.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace ca
