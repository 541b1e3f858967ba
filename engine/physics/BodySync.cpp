#include "engine/physics/BodySync.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <span>

#include <btBulletDynamicsCommon.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelVehicle.h"

namespace ca {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool Finite(const Pose& p) {
  return Finite(p.position) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) &&
         std::isfinite(p.rotation.w);
}
bool Finite(const btRigidBody& b) {
  const btTransform& t = b.getWorldTransform();
  const btQuaternion q = t.getRotation();
  return Finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w()) &&
         Finite(b.getLinearVelocity()) && Finite(b.getAngularVelocity());
}

// Asks the processor for what the sync of a body reads (its physics part, its
// transform and the Bullet body's pose and velocity) ahead of it, so that the
// loads for the next bodies are under way while this one is worked on.
void PrefetchBody(const Rigidbody& rb) {
  __builtin_prefetch(&rb.physics().writtenPose);
  __builtin_prefetch(&rb.transform().localPosition());
  if (const btRigidBody* body = rb.physics().body.get()) {
    __builtin_prefetch(&body->getWorldTransform());
    __builtin_prefetch(&body->getLinearVelocity());
  }
}

}  // namespace

BodySync::BodySync(PhysicsWorld& world, PhysicsRegistry& registry, BodyBuilder& builder)
    : world_(world), registry_(registry), builder_(builder) {}

BodySync::~BodySync() { unwatchAll(); }

btDiscreteDynamicsWorld& BodySync::bullet() { return world_.bullet(); }

void BodySync::refreshLayer(btCollisionObject& o, int& built, int layer) {
  if (built == layer) return;
  built = layer;
  o.setUserIndex2(layer);
  bullet().refreshBroadphaseProxy(&o);
}

void BodySync::syncIn(float dt) {
  refreshRest();
  for (size_t i = 0; i < registry_.bodies.size(); ++i) {
    Rigidbody* b = registry_.bodies[i];
    if (asleep_[i] || !b->physics().body) continue;  // a resting body's setting is watched
    if (b->isKinematic() != b->physics().builtKinematic) world_.markDirty(*b);
  }
  if (registry_.structureDirty) world_.flush();

  refreshRest();
  syncBodies(dt);
  syncColliders();
  if (registry_.structureDirty) world_.flush();
  // Wheels push before the step rather than as a Bullet action after it, so
  // a car at rest reads no speed: gravity of the step cancels the springs.
  static WheelVehicle::TyreQueue tyres;
  for (Rigidbody* rb : vehicleBodies()) {
    rb->physics().vehicle->prepare(dt);
    rb->physics().vehicle->updateVehicle(dt);
    tyres.add(*rb->physics().vehicle);
  }
  tyres.finish();
}

// Teleports, kinematic targets and changed settings of each body. A body
// that was asleep at its last sync and still is, with nothing written to its
// transforms, its object's layer or its settings since, would find nothing
// to do: it is passed by after one look at Bullet's activation state.
void BodySync::syncBodies(float dt) {
  constexpr size_t kAhead = 2;  // bodies whose loads are asked for ahead of their sync
  const std::vector<Rigidbody*>& bodies = registry_.bodies;
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (asleep_[i]) {
      if (asleep_[i]->getActivationState() == ISLAND_SLEEPING) continue;
      asleep_[i] = nullptr;  // Bullet woke it
    }
    Rigidbody* rb = bodies[i];
    if (i + kAhead < bodies.size() && !asleep_[i + kAhead]) PrefetchBody(*bodies[i + kAhead]);
    btRigidBody& body = *rb->physics().body;
    Pose pose = WorldPose(rb->transform());
    if (pose.scale != rb->physics().writtenPose.scale) {
      world_.markDirty(*rb);
      continue;
    }
    refreshLayer(body, rb->physics().bodyLayer, rb->gameObject().layer());
    // Only a body whose transform was set is placed from it.
    auto placed = [&] { return ToBt(pose.position + pose.rotation * rb->physics().comOffset, pose.rotation); };
    if (rb->physics().builtKinematic) {
      if (!(pose == rb->physics().writtenPose)) static_cast<btDefaultMotionState*>(rb->physics().kinematicTarget.get())->setWorldTransform(placed());
      rb->physics().writtenPose = pose;
      rb->physics().preStepVelocity = FromBt(body.getLinearVelocity());
      rb->physics().preStepAngular = FromBt(body.getAngularVelocity());
      rb->physics().preStepCentre = FromBt(body.getCenterOfMassPosition());
      continue;
    }
    if (Finite(pose)) rb->physics().lastFinitePose = pose;
    if (!(pose == rb->physics().writtenPose)) {  // the transform was set: a teleport
      btTransform at = placed();
      body.setWorldTransform(at);
      body.setInterpolationWorldTransform(at);
      body.activate(true);
      bullet().updateSingleAabb(&body);
      rb->physics().writtenPose = pose;
    }
    if (rb->mass() != rb->physics().builtMass && rb->mass() > 0) {
      btVector3 inertia = body.getLocalInertia() * (rb->mass() / std::max(rb->physics().builtMass, 1e-4f));
      body.setMassProps(rb->mass(), inertia);
      body.updateInertiaTensor();
      rb->physics().builtMass = rb->mass();
    }
    if (rb->useGravity() != rb->physics().builtGravity) {
      body.setFlags(rb->useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(rb->useGravity() ? ToBt(world_.gravity()) : btVector3(0, 0, 0));
      body.activate(true);
      rb->physics().builtGravity = rb->useGravity();
    }
    if (body.isActive()) {
      if (rb->drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + dt * rb->drag));
      if (rb->angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() / (1.0f + dt * rb->angularDrag));
    }
    rb->physics().preStepVelocity = FromBt(body.getLinearVelocity());
    rb->physics().preStepAngular = FromBt(body.getAngularVelocity());
    rb->physics().preStepCentre = FromBt(body.getCenterOfMassPosition());
    // Asleep, Bullet holds its velocities at zero and its pose where it is.
    if (body.getActivationState() == ISLAND_SLEEPING && restBody(static_cast<uint32_t>(i), *rb)) asleep_[i] = &body;
  }
}

// Static colliders that moved, and children that moved in their bodies.
// Most stand still: a collider whose check found nothing to do rests, and is
// not visited again until a write reaches what it depends on (a transform
// that places it, its object's layer, its settings: its transforms tell the
// sync), anything in the world is built or taken apart, or any transform
// changes its parent. Otherwise its pose is worked out again only once
// something that places it changed, and then the same parents are the same
// chain.
void BodySync::syncColliders() {
  refreshRest();
  // The woken ones join those that never came to rest, in the colliders' order.
  std::sort(woken_.begin(), woken_.end());
  checking_.clear();
  std::set_union(unrested_.begin(), unrested_.end(), woken_.begin(), woken_.end(), std::back_inserter(checking_));
  woken_.clear();
  unrested_.clear();
  for (uint32_t i : checking_) {
    Collider* c = registry_.colliders[i];
    Collider::Physics& ph = c->physics();
    const Transform* stop = ph.object || !ph.host ? nullptr : &ph.host->transform();
    bool placedAsBefore = ph.placedChainKey == ph.chainKey && ph.placedBy.same(c->transform(), stop);
    if (!placedAsBefore && ParentChainKey(c->transform()) != ph.chainKey) {
      registry_.structureDirty = true;  // re-parented: attach again
      unrested_.push_back(i);
      continue;
    }
    bool settled = false;
    if (ph.object)
      settled = updateStandalone(*c, placedAsBefore);
    else if (ph.childIndex >= 0 && ph.host)
      settled = updateChild(*c, placedAsBefore);
    if (settled && rest(i, *c, stop))
      resting_[i] = 1;
    else
      unrested_.push_back(i);
  }
}

// Watches what a body's sync depends on: every transform up to the root for
// its pose, its own for its object (the layer, the body's settings).
bool BodySync::restBody(uint32_t index, const Rigidbody& rb) {
  for (Transform* at = &rb.transform(); at; at = at->parent()) {
    uint8_t kinds = Transform::kWatchPose | (at == &rb.transform() ? Transform::kWatchObject : 0);
    if (!watch(*at, index | kBody, kinds)) return false;
  }
  return true;
}

// Watches what `c` depends on: its own transform for its object and
// settings, and each transform below `stop` (null: the world) for its pose.
// A collider whose shape has settings that do not tell cannot rest.
bool BodySync::rest(uint32_t index, const Collider& c, const Transform* stop) {
  std::span<const std::byte> shape;
  if (!c.watchedShape(shape)) return false;
  bool below = true;
  for (Transform* at = &c.transform(); at; at = at->parent()) {
    below = below && at != stop;
    uint8_t kinds = (at == &c.transform() ? Transform::kWatchObject : 0) | (below ? Transform::kWatchPose : 0);
    if (kinds && !watch(*at, index, kinds)) return false;
    if (!below) break;
  }
  return true;
}

bool BodySync::watch(Transform& t, uint32_t dependent, uint8_t kinds) {
  if (t.watcher() && t.watcher() != this) return false;
  if (!t.watcher()) {
    uint32_t id;
    if (freeWatches_.empty()) {
      id = static_cast<uint32_t>(watches_.size());
      watches_.emplace_back();
    } else {
      id = freeWatches_.back();
      freeWatches_.pop_back();
    }
    watches_[id].transform = &t;
    watches_[id].kinds = 0;
    t.watch(*this, id, 0);
  }
  Watch& w = watches_[t.watchId()];
  w.dependents.push_back(dependent);
  ++watchedEntries_;
  if ((w.kinds | kinds) != w.kinds) {
    w.kinds |= kinds;
    t.watch(*this, t.watchId(), w.kinds);
  }
  return true;
}

void BodySync::transformChanged(uint32_t watchId) {
  Watch& w = watches_[watchId];
  for (uint32_t d : w.dependents) {
    uint32_t i = d & ~kBody;
    if (d & kBody) {
      if (i < asleep_.size()) asleep_[i] = nullptr;
    } else if (i < resting_.size() && resting_[i]) {
      resting_[i] = 0;
      woken_.push_back(i);
    }
  }
  watchedEntries_ -= w.dependents.size();
  w.dependents.clear();
  w.transform = nullptr;
  freeWatches_.push_back(watchId);
}

void BodySync::refreshRest() {
  // Watches kept for those woken since grow the lists; past a bound they are made afresh.
  if (restGeneration_ != registry_.generation || restParents_ != Transform::parentChanges() ||
      resting_.size() != registry_.colliders.size() || asleep_.size() != registry_.bodies.size() ||
      watchedEntries_ > 4 * (registry_.colliders.size() + registry_.bodies.size()) + 64)
    wakeAll();
}

// Every collider and body is checked at the next sync, each watch ends.
void BodySync::wakeAll() {
  unwatchAll();
  resting_.assign(registry_.colliders.size(), 0);
  asleep_.assign(registry_.bodies.size(), nullptr);
  unrested_.resize(registry_.colliders.size());
  std::iota(unrested_.begin(), unrested_.end(), 0u);
  woken_.clear();
  restGeneration_ = registry_.generation;
  restParents_ = Transform::parentChanges();
}

void BodySync::unwatchAll() {
  for (Watch& w : watches_)
    if (w.transform) w.transform->unwatch();
  watches_.clear();
  freeWatches_.clear();
  watchedEntries_ = 0;
}

bool BodySync::updateStandalone(Collider& c, bool placedAsBefore) {
  Collider::Physics& ph = c.physics();
  if (!placedAsBefore) {
    ph.placedPose = WorldPose(c.transform());
    ph.placedBy.record(c.transform(), nullptr);
    ph.placedChainKey = ph.chainKey;
  }
  const Pose& pose = ph.placedPose;
  if (!c.keyStillMatches(pose.scale) || (ph.host != nullptr) != ph.objectHasBody) {
    builder_.detach(c);
    registry_.structureDirty = true;
    return false;
  }
  refreshLayer(*ph.object, ph.objectLayer, c.gameObject().layer());
  if (pose == c.physics().lastPose && c.center() == c.physics().lastCenter) return true;
  Vector3 p;
  Quaternion q;
  c.shapePlacement(pose, p, q);
  c.physics().object->setWorldTransform(ToBt(p, q));
  bullet().updateSingleAabb(c.physics().object.get());
  c.physics().lastPose = pose;
  c.physics().lastCenter = c.center();
  return false;
}

bool BodySync::updateChild(Collider& c, bool placedAsBefore) {
  Collider::Physics& ph = c.physics();
  Rigidbody& b = *ph.host;
  if (!placedAsBefore) {
    ph.placedPose = PoseRelativeTo(c.transform(), b.transform());
    ph.placedBy.record(c.transform(), &b.transform());
    ph.placedChainKey = ph.chainKey;
  }
  const Pose& rel = ph.placedPose;
  Pose in = InBody(rel, b.physics().writtenPose.scale);
  if (!c.keyStillMatches(in.scale)) {
    world_.markDirty(b);
    return false;
  }
  if ((rel == c.physics().lastPose && c.center() == c.physics().lastCenter) || !b.physics().compound) return true;
  Vector3 p;
  Quaternion q;
  c.shapePlacement(in, p, q);
  b.physics().compound->updateChildTransform(c.physics().childIndex, ToBt(p - b.physics().comOffset, q));
  c.physics().lastPose = rel;
  c.physics().lastCenter = c.center();
  return false;
}

void BodySync::syncOut() {
  for (Rigidbody* rb : registry_.writeOrder) {
    btRigidBody& body = *rb->physics().body;
    if (rb->physics().builtKinematic || body.getActivationState() == ISLAND_SLEEPING) continue;
    if (!Finite(body)) {
      recoverNonFinite(*rb);
      continue;
    }
    const btTransform& t = body.getWorldTransform();
    Quaternion q = FromBt(t.getRotation());
    Vector3 p = FromBt(t.getOrigin()) - q * rb->physics().comOffset;
    Transform& tr = rb->transform();
    if (tr.parent()) {
      tr.setPosition(p);
      tr.setRotation(q);
    } else {
      tr.setLocalPosition(p);
      tr.setLocalRotation(q);
    }
    rb->physics().writtenPose = WorldPose(tr);
  }
  for (Rigidbody* rb : vehicleBodies()) rb->physics().vehicle->publish();
}

const std::vector<Rigidbody*>& BodySync::vehicleBodies() {
  if (vehiclesGeneration_ != registry_.generation) {
    vehiclesGeneration_ = registry_.generation;
    vehicles_.clear();
    for (Rigidbody* rb : registry_.bodies)
      if (rb->physics().vehicle) vehicles_.push_back(rb);
  }
  return vehicles_;
}

// Settings the scene loader lets through can still meet forces that blow a
// body up; rather than carrying NaN into every pose it touches, the body goes
// back to where it last was whole, at rest.
void BodySync::recoverNonFinite(Rigidbody& rb) {
  Rigidbody::Physics& ph = rb.physics();
  if (!ph.nonFiniteLogged) {
    ph.nonFiniteLogged = true;
    Log::Error("Rigidbody on \"" + PathOf(rb.gameObject()) +
               "\": its position or velocity is no longer a finite number; put back at its last finite pose");
  }
  btRigidBody& body = *ph.body;
  const Pose& pose = ph.lastFinitePose;
  btTransform placed = ToBt(pose.position + pose.rotation * ph.comOffset, pose.rotation);
  body.setWorldTransform(placed);
  body.setInterpolationWorldTransform(placed);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.updateInertiaTensor();  // its world inertia came from the broken rotation
  bullet().updateSingleAabb(&body);
  body.forceActivationState(ACTIVE_TAG);  // Bullet takes a body with a broken bounding box out of the simulation
  Transform& tr = rb.transform();
  tr.setPosition(pose.position);
  tr.setRotation(pose.rotation);
  ph.writtenPose = WorldPose(tr);
}

}  // namespace ca
