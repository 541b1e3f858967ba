#include "engine/physics/WheelVehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NearTriangles.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace ca {
namespace {

constexpr int kPasses = 4;               // Gauss-Seidel passes over the tyres
constexpr float kRollingResistance = 0.015f;
constexpr float kSlipSpeedFloor = 3.0f;  // m/s: slips are not blown up at a crawl
constexpr float kMaxLoadInG = 6.0f;      // suspension force limit per wheel, in car weights
constexpr float kReachMargin = 1.0f;     // metres round the wheels' rays where the step looks for ground

btVector3 GroundVelocity(const btCollisionObject* ground, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(ground);
  if (!body) return {0, 0, 0};
  return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Velocity change at `at` along `dir` from a unit impulse along `dir` applied at `applied`.
float Response(const btRigidBody& b, const btVector3& at, const btVector3& applied, const btVector3& dir) {
  btVector3 turn = b.getInvInertiaTensorWorld() * applied.cross(dir);
  return b.getInvMass() + turn.cross(at).dot(dir);
}

}  // namespace

// Casts the suspension rays: solid colliders on layers the car collides with,
// never the car itself; remembers what each wheel touched.
class WheelRaycasterHolder::Raycaster final : public btVehicleRaycaster {
 public:
  Raycaster(PhysicsWorld& world, const Rigidbody& car, const btCollisionObject* chassis)
      : world_(world), car_(car), chassis_(chassis) {}
  // `reachMin`..`reachMax` holds every ray of the step: what lies there is
  // gathered once, with the leaves of the triangle meshes among it, and each
  // ray looks only among those.
  void begin(const btVector3& reachMin, const btVector3& reachMax) {
    hits_.clear();
    mask_ = world_.collisionMask(car_.gameObject().layer());
    world_.broadphase().gatherNear(reachMin, reachMax, near_);
    size_t meshes = 0;
    for (btDbvtProxy* proxy : near_.proxies) {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) continue;
      if (meshes == meshes_.size()) meshes_.emplace_back();
      meshes_[meshes++].gather(*static_cast<const btBvhTriangleMeshShape*>(o->getCollisionShape()), o->getWorldTransform(),
                               reachMin, reachMax);
    }
    meshes_.resize(meshes);
  }
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    RayQuery q(from, to, mask_, false, chassis_);
    q.nearMeshes = &meshes_;
    bool settled = false;
    if (near_.holds(from, to, kInside)) {
      world_.broadphase().offerOnly(&near_);
      world_.bullet().rayTest(from, to, q);
      world_.broadphase().offerOnly(nullptr);
      // Two hits at the same distance: the one kept is the first the
      // world's own walk offers, so that walk decides.
      settled = !q.tied;
    }
    if (!settled) {
      q = RayQuery(from, to, mask_, false, chassis_);
      q.nearMeshes = &meshes_;
      world_.bullet().rayTest(from, to, q);
    }
    Hit hit;
    if (q.hasHit() && q.collider) {
      result.m_hitPointInWorld = q.m_hitPointWorld;
      result.m_hitNormalInWorld = q.m_hitNormalWorld.normalized();
      result.m_distFraction = q.m_closestHitFraction;
      hit = {q.collider, q.m_collisionObject};
    }
    hits_.push_back(hit);
    return hit.object ? const_cast<btCollisionObject*>(hit.object) : nullptr;
  }
  struct Hit {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
  };
  const Hit& hit(size_t wheel) const {
    static const Hit none;
    return wheel < hits_.size() ? hits_[wheel] : none;
  }

 private:
  static constexpr btScalar kInside = 0.25f;  // metres a ray keeps from the sides of what was gathered
  PhysicsWorld& world_;
  const Rigidbody& car_;
  const btCollisionObject* chassis_;
  uint32_t mask_ = 0;
  Broadphase::Near near_;
  std::vector<NearTriangles> meshes_;  // the leaves round the wheels of the meshes among those
  std::vector<Hit> hits_;
};

WheelRaycasterHolder::WheelRaycasterHolder(std::unique_ptr<Raycaster> r) : raycaster(std::move(r)) {}
WheelRaycasterHolder::~WheelRaycasterHolder() = default;

WheelVehicle::WheelVehicle(PhysicsWorld& world, Rigidbody& body)
    : WheelRaycasterHolder(std::make_unique<Raycaster>(world, body, body.physics().body.get())),
      btRaycastVehicle(btVehicleTuning(), body.physics().body.get(), raycaster.get()),
      body_(body),
      wheels_(body.physics().wheels),
      tyres_(body.physics().wheels.size()) {
  setCoordinateSystem(0, 1, 2);
  btVehicleTuning tuning;
  for (WheelCollider* w : wheels_) {
    addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(1, 0, 0), w->suspensionDistance, w->radius, tuning,
             false);
  }
  for (size_t i = 0; i < wheels_.size(); ++i) tyres_[i].spin = wheels_[i]->physics().spin;
  prepare(0);
}

WheelVehicle::~WheelVehicle() = default;

void WheelVehicle::prepare(float dt) {
  dt_ = dt;
  // A body asleep on its wheels (a wreck) lies as it came to rest: no rays,
  // no suspension, no tyres until something wakes it.
  resting_ = stillResting();
  if (resting_) return;
  float mass = std::max(body_.mass(), 1e-3f);
  Vector3 scale = body_.physics().writtenPose.scale;
  for (size_t i = 0; i < wheels_.size(); ++i) {
    const WheelCollider& w = *wheels_[i];
    btWheelInfo& info = m_wheelInfo[static_cast<int>(i)];
    Pose rel = PoseRelativeTo(w.transform(), body_.transform());
    info.m_chassisConnectionPointCS = ToBt(Vector3::Scale(scale, rel.position) - body_.physics().comOffset);
    float travel = std::max(w.suspensionDistance, 0.0f);
    info.m_suspensionRestLength1 = travel;
    info.m_maxSuspensionTravelCm = travel * 100.0f;
    info.m_wheelsRadius = std::max(w.radius, 0.01f);
    info.m_suspensionStiffness = w.suspensionSpring / mass;
    info.m_wheelsDampingCompression = w.suspensionDamper / mass;
    info.m_wheelsDampingRelaxation = w.suspensionDamper / mass;
    info.m_maxSuspensionForce = mass * 9.81f * kMaxLoadInG;
    info.m_steering = w.input.steerAngle * Mathf::Deg2Rad;
    info.m_engineForce = 0;
    info.m_brake = 0;
  }
}

bool WheelVehicle::stillResting() {
  btRigidBody& chassis = *getRigidBody();
  if (chassis.getActivationState() != ISLAND_SLEEPING) return false;
  for (const WheelCollider* w : wheels_) {
    if (!w->physics().grounded) continue;
    const Collider* ground = w->physics().hitCollider.get();
    const Rigidbody* host = ground ? ground->physics().host : nullptr;
    const btRigidBody* under = host ? host->physics().body.get() : nullptr;
    bool moves = under && (under->isKinematicObject()
                               ? !under->getLinearVelocity().isZero() || !under->getAngularVelocity().isZero()
                               : under->isActive());
    if (!ground || ground->physics().seq == 0 || moves) {
      chassis.activate(true);
      return false;
    }
  }
  return true;
}

void WheelVehicle::updateVehicle(btScalar step) {
  if (resting_) return;
  // Each ray starts at a wheel's mounting point and reaches its rest length
  // and radius from there, along the car's down.
  const btTransform& chassis = getChassisWorldTransform();
  btVector3 reachMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), reachMax = -reachMin;
  for (int i = 0; i < getNumWheels(); ++i) {
    const btWheelInfo& w = m_wheelInfo[i];
    btVector3 at = chassis(w.m_chassisConnectionPointCS);
    btScalar r = w.getSuspensionRestLength() + w.m_wheelsRadius + kReachMargin;
    reachMin.setMin(at - btVector3(r, r, r));
    reachMax.setMax(at + btVector3(r, r, r));
  }
  raycaster->begin(reachMin, reachMax);
  if (getRigidBody()->isStaticOrKinematicObject()) {
    // A frozen car: nothing pushes it, and its wheels report no ground.
    for (int i = 0; i < getNumWheels(); ++i) m_wheelInfo[i].m_raycastInfo.m_isInContact = false;
    return;
  }
  btRaycastVehicle::updateVehicle(step);
}

void WheelVehicle::updateFriction(btScalar dt) {
  readContacts(dt);
  frictionStep_ = dt;
  contactsRead_ = true;
}

bool WheelVehicle::touchesMovingBody() const {
  for (const Contact& c : contacts_)
    if (c.on && c.groundBody) return true;
  return false;
}

void WheelVehicle::TyreQueue::add(WheelVehicle& v) {
  if (!v.contactsRead_) return;
  if (!v.touchesMovingBody()) {
    waiting_.push_back(&v);
    return;
  }
  // It may push a car waiting here, and a car after it may stand on what it pushes.
  finish();
  for (int pass = 0; pass < kPasses; ++pass)
    for (Contact& c : v.contacts_)
      if (c.on) v.pushTyre(c);
  v.spinWheels(v.frictionStep_);
  v.contactsRead_ = false;
}

void WheelVehicle::TyreQueue::finish() {
  size_t most = 0;
  for (WheelVehicle* v : waiting_) most = std::max(most, v->contacts_.size());
  // Side by side, each car's contacts in the order they would go on their own.
  for (int pass = 0; pass < kPasses; ++pass)
    for (size_t i = 0; i < most; ++i)
      for (WheelVehicle* v : waiting_)
        if (i < v->contacts_.size() && v->contacts_[i].on) v->pushTyre(v->contacts_[i]);
  for (WheelVehicle* v : waiting_) {
    v->spinWheels(v->frictionStep_);
    v->contactsRead_ = false;
  }
  waiting_.clear();
}

btVector3 WheelVehicle::contactVelocity(const Contact& c) const {
  return getRigidBody()->getVelocityInLocalPoint(c.rel) - GroundVelocity(c.ground, c.point);
}

// Each grounded tyre's contact frame, response and limits for this step.
void WheelVehicle::readContacts(float dt) {
  btRigidBody& chassis = *getRigidBody();
  const btTransform& frame = chassis.getCenterOfMassTransform();
  const btVector3 up = frame.getBasis().getColumn(1);
  const btVector3 centre = chassis.getCenterOfMassPosition();
  contacts_.assign(wheels_.size(), Contact{});
  for (size_t i = 0; i < wheels_.size(); ++i) {
    const WheelCollider& w = *wheels_[i];
    const btWheelInfo& info = m_wheelInfo[static_cast<int>(i)];
    Tyre& tyre = tyres_[i];
    Contact& c = contacts_[i];
    tyre.ground = raycaster->hit(i).collider;
    if (!info.m_raycastInfo.m_isInContact) continue;
    const btVector3& normal = info.m_raycastInfo.m_contactNormalWS;
    float steer = w.input.steerAngle * Mathf::Deg2Rad;
    btVector3 axle = frame.getBasis() * btVector3(std::cos(steer), 0, -std::sin(steer));
    axle -= normal * axle.dot(normal);
    if (axle.length2() < 1e-8f) continue;  // wheel on its side: no grip model
    c.on = true;
    c.sideways = axle.normalized();
    c.forward = c.sideways.cross(normal);
    c.point = info.m_raycastInfo.m_contactPointWS;
    c.rel = c.point - centre;
    // Tyre forces act forceAppPointDistance above the contact: less roll.
    c.relSide = c.rel + up * w.forceAppPointDistance;
    c.ground = raycaster->hit(i).object;
    btRigidBody* gb = const_cast<btRigidBody*>(btRigidBody::upcast(c.ground));
    c.groundBody = gb && !gb->isStaticOrKinematicObject() ? gb : nullptr;
    float fr = Response(chassis, c.rel, c.rel, c.forward);
    float sr = Response(chassis, c.rel, c.relSide, c.sideways);
    c.forwardResponse = fr > 1e-9f ? 1.0f / fr : 0;
    c.sideResponse = sr > 1e-9f ? 1.0f / sr : 0;
    float load = std::clamp(info.m_wheelsSuspensionForce, 0.0f, info.m_maxSuspensionForce);
    float r = info.m_wheelsRadius;
    c.drive = w.input.motorTorque / r * dt;
    c.brakeLimit = (std::max(w.input.brakeTorque, 0.0f) / r + kRollingResistance * load) * dt;
    c.gripForward = std::max(w.forwardFriction * w.input.forwardStiffness, 0.0f) * load * dt;
    c.gripSide = std::max(w.sidewaysFriction * w.input.sidewaysStiffness, 0.0f) * load * dt;
    c.slide = std::clamp(w.slideFriction * w.input.slideStiffness, 0.0f, 1.0f);
  }
}

// One pass of brake, drive and side impulses at a grounded tyre, bounded by the ellipse of grip.
void WheelVehicle::pushTyre(Contact& c) {
  btRigidBody& chassis = *getRigidBody();
  btVector3 v = contactVelocity(c);
  // The brake holds the contact still up to its limit; the drive pushes on top.
  c.braking = std::clamp(c.braking - v.dot(c.forward) * c.forwardResponse, -c.brakeLimit, c.brakeLimit);
  float wantForward = c.drive + c.braking;
  float wantSide = c.appliedSide - v.dot(c.sideways) * c.sideResponse;
  float x = c.gripForward > 0 ? wantForward / c.gripForward : (wantForward != 0 ? 1e9f : 0);
  float y = c.gripSide > 0 ? wantSide / c.gripSide : (wantSide != 0 ? 1e9f : 0);
  float demand = x * x + y * y;
  c.sliding = demand > 1.0f;
  if (c.sliding) {
    float scale = c.slide / std::sqrt(demand);
    wantForward *= scale;
    wantSide *= scale;
  }
  btVector3 impulseForward = c.forward * (wantForward - c.appliedForward);
  btVector3 impulseSide = c.sideways * (wantSide - c.appliedSide);
  chassis.applyImpulse(impulseForward, c.rel);
  chassis.applyImpulse(impulseSide, c.relSide);
  if (c.groundBody) {
    c.groundBody->activate();
    c.groundBody->applyImpulse(-(impulseForward + impulseSide), c.point - c.groundBody->getCenterOfMassPosition());
  }
  c.appliedForward = wantForward;
  c.appliedSide = wantSide;
}

// The wheels' spin and slip after the impulses.
void WheelVehicle::spinWheels(float dt) {
  for (size_t i = 0; i < wheels_.size(); ++i) {
    const WheelCollider& w = *wheels_[i];
    Tyre& tyre = tyres_[i];
    const Contact& c = contacts_[i];
    float r = m_wheelInfo[static_cast<int>(i)].m_wheelsRadius;
    float inertia = std::max(0.5f * w.mass * r * r, 0.05f);
    float brake = std::max(w.input.brakeTorque, 0.0f);
    // Free spin: the motor turns the wheel; the brake slows it without turning it back.
    auto spinFreely = [&](float groundTorque) {
      float next = tyre.spin + (w.input.motorTorque - groundTorque) / inertia * dt;
      float stop = brake / inertia * dt;
      tyre.spin = std::fabs(next) <= stop ? 0.0f : next - std::copysign(stop, next);
    };
    if (!c.on) {
      spinFreely(0);
      tyre.spin *= 0.995f;
      tyre.forwardSlip = tyre.sidewaysSlip = 0;
      continue;
    }
    btVector3 v = contactVelocity(c);
    float along = v.dot(c.forward);
    float across = v.dot(c.sideways);
    if (c.sliding) {
      spinFreely(c.appliedForward / dt * r);
      // A sliding tyre's surface cannot outrun the ground by more than the engine allows.
      tyre.spin = std::clamp(tyre.spin, (along - 30.0f) / r, (along + 30.0f) / r);
    } else {
      tyre.spin = along / r;
    }
    float floor = std::max(std::fabs(along), kSlipSpeedFloor);
    tyre.forwardSlip = std::fabs(tyre.spin * r - along) / floor;
    tyre.sidewaysSlip = std::fabs(across) / floor;
    tyre.forward = c.forward;
    tyre.sideways = c.sideways;
  }
}

void WheelVehicle::publish() {
  if (resting_) return;
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider& w = *wheels_[i];
    const btWheelInfo& info = m_wheelInfo[static_cast<int>(i)];
    const Tyre& tyre = tyres_[i];
    w.physics().grounded = info.m_raycastInfo.m_isInContact;
    w.physics().suspensionLength = info.m_raycastInfo.m_suspensionLength;
    w.physics().spin = tyre.spin;
    w.physics().spinAngle = std::fmod(w.physics().spinAngle + tyre.spin * dt_, 2.0f * Mathf::PI);
    if (!w.physics().grounded) {
      w.physics().hitCollider = nullptr;
      continue;
    }
    WheelHit& h = w.physics().hit;
    h.point = FromBt(info.m_raycastInfo.m_contactPointWS);
    h.normal = FromBt(info.m_raycastInfo.m_contactNormalWS);
    h.forwardDir = FromBt(tyre.forward);
    h.sidewaysDir = FromBt(tyre.sideways);
    h.forwardSlip = tyre.forwardSlip;
    h.sidewaysSlip = tyre.sidewaysSlip;
    h.force = std::clamp(info.m_wheelsSuspensionForce, 0.0f, info.m_maxSuspensionForce);
    w.physics().hitCollider = tyre.ground;
  }
}

}  // namespace ca
