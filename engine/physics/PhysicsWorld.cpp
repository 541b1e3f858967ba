/*
 * Owns a Bullet world and keeps it matched to the registered components. Adding a component or
 * marking a body only edits the registry and sets flags; flush() later has the builder make the
 * Bullet side, so several changes before a step or query share one build. Bullet objects lead back
 * to their components through the user pointer and user index, which the layer filter, the
 * material callback and the static lookups rely on.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include <btBulletDynamicsCommon.h>

#include "engine/base/Log.h"
#include "engine/base/Systems.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelVehicle.h"

namespace ca {
namespace {

// Contacts use the average friction and bounciness of the two colliders.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  Collider* a = PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
  Collider* b = PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1);
  // When either side has no collider, the values already in the contact point stay as they are.
  if (!a || !b) return false;
  cp.m_combinedFriction = 0.5f * (a->friction() + b->friction());
  cp.m_combinedRestitution = 0.5f * (a->bounciness() + b->bounciness());
  return true;
}

struct LayerFilter final : btOverlapFilterCallback {
  explicit LayerFilter(const PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world.pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  const PhysicsWorld& world;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : builder_(*this, registry_), sync_(*this, registry_, builder_) {
  layerMasks_.fill(~0u);
  // This hook is a Bullet global shared by the whole process, and Bullet calls it only when one of
  // the two objects carries the custom material callback flag.
  gContactAddedCallback = CombineMaterials;
  createBulletWorld();
}

PhysicsWorld::~PhysicsWorld() {
  // Objects normally leave before the world; anything left is taken out first.
  for (BallJoint* j : registry_.joints)
    if (j->physics().constraint) world_->removeConstraint(j->physics().constraint.get());
  // Joints went first because a Bullet constraint refers to the bodies it ties.
  for (Rigidbody* b : registry_.bodies) builder_.removeFromBullet(*b);
  for (Collider* c : registry_.colliders)
    if (c->physics().object) world_->removeCollisionObject(c->physics().object.get());
}

PhysicsWorld& PhysicsWorld::Get() { return Systems::get().owned<PhysicsWorld>(); }

void PhysicsWorld::createBulletWorld() {
  // The old world goes first, as it holds plain pointers to the parts replaced below.
  world_.reset();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<Broadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<LayerFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Objects Bullet counts as inactive are then skipped when a step refreshes bounds, so moving one
  // calls for a bounds update of its own.
  world_->setForceUpdateAllAabbs(false);
  contacts_.clear();
}

void PhysicsWorld::setGravity(Vector3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (Rigidbody* b : registry_.bodies)
    if (b->physics().body && b->useGravity()) {
      b->physics().body->setGravity(ToBt(g));
      // A sleeping body would otherwise stay where it is under the new gravity.
      b->physics().body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) {
    Log::Error("IgnoreLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  // layersCollide reads only the first layer's mask, so both are kept alike: ignoring 3 and 5
  // clears bit 5 in mask 3 and bit 3 in mask 5.
  auto set = [ignore](uint32_t& mask, int bit) { mask = ignore ? mask & ~(1u << bit) : mask | (1u << bit); };
  set(layerMasks_[a], b);
  set(layerMasks_[b], a);
  // Existing pairs are filtered again.
  for (Collider* c : registry_.colliders)
    if (c->physics().object) world_->refreshBroadphaseProxy(c->physics().object.get());
  for (Rigidbody* r : registry_.bodies)
    if (r->physics().body && r->physics().body->isInWorld()) world_->refreshBroadphaseProxy(r->physics().body.get());
}

// A layer outside 0 to 31 reads as ignored, because layersCollide answers false for it.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !layersCollide(a, b); }

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
  return (layerMasks_[a] >> b) & 1u;
}

bool PhysicsWorld::includesTriggers(QueryTriggerInteraction q) const {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

bool PhysicsWorld::IsCompound(const btCollisionObject* o) { return o->getUserIndex() & kCompound; }

// The compound flag decides the type behind the user pointer, a Rigidbody when set and a Collider
// when not, so it is tested before the cast.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) {
  if (!IsCompound(o)) return static_cast<Collider*>(o->getUserPointer());
  auto* body = static_cast<Rigidbody*>(o->getUserPointer());
  const auto& children = body->physics().children;
  if (children.empty()) return nullptr;
  // A concave child reports triangle numbers; a body with one child has no doubt.
  if (child < 0 || child >= static_cast<int>(children.size())) return children.size() == 1 ? children[0] : nullptr;
  return children[child];
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
  if (IsCompound(o)) return static_cast<Rigidbody*>(o->getUserPointer());
  return static_cast<Collider*>(o->getUserPointer())->physics().host;
}

bool PhysicsWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  if (!layersCollide(a->getUserIndex2(), b->getUserIndex2())) return false;
  // Either side can supply a flag. A trigger without a body (1) and a collider on a non-dynamic
  // body (2) give 3 and pair; that same body against a bodiless solid (0) gives 2, lacks the
  // dynamic bit and does not.
  int flags = a->getUserIndex() | b->getUserIndex();
  Rigidbody* ba = BodyOf(a);
  if (ba && ba == BodyOf(b)) return false;  // one body's own colliders
  // Triggers need a body on one side; solid contacts need a dynamic body.
  if (flags & kTrigger) return flags & kHasBody;
  return flags & kDynamic;
}

// --- registration ---

void PhysicsWorld::add(Collider& c) {
  assert(c.physics().seq == 0);
  // Numbers start at 1, so 0 is free to mean unregistered, which remove tests.
  c.physics().seq = registry_.nextSeq++;
  c.physics().host = nullptr;
  c.physics().childIndex = -1;
  registry_.colliders.push_back(&c);
  registry_.structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (c.physics().seq == 0) return;
  builder_.detach(c);
  contacts_.colliderRemoved(c);
  std::erase(registry_.colliders, &c);
  c.physics().seq = 0;
  c.physics().host = nullptr;
  registry_.structureDirty = true;
}

void PhysicsWorld::colliderDestroyed(Collider&) { contacts_.deliverExits(); }

void PhysicsWorld::add(Rigidbody& b) {
  b.physics().registered = true;
  b.physics().dirty = true;
  registry_.bodies.push_back(&b);
  registry_.structureDirty = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
  if (!b.physics().registered) return;
  // The body leaves the world while it still exists; colliders and wheels then drop it as host
  // before its Bullet objects are freed below.
  builder_.removeFromBullet(b);
  for (Collider* c : registry_.colliders)
    if (c->physics().host == &b) {
      builder_.detach(*c);
      c->physics().host = nullptr;  // the body may be gone before the next flush attaches it again
    }
  for (WheelCollider* w : registry_.wheels)
    if (w->physics().host == &b) w->physics().host = nullptr;
  b.physics().children.clear();
  b.physics().wheels.clear();
  b.physics().vehicle.reset();
  b.physics().body.reset();
  b.physics().compound.reset();
  b.physics().registered = false;
  std::erase(registry_.bodies, &b);
  std::erase(registry_.writeOrder, &b);
  registry_.structureDirty = true;
}

void PhysicsWorld::add(WheelCollider& w) {
  w.physics().registered = true;
  w.physics().host = nullptr;
  registry_.wheels.push_back(&w);
  registry_.structureDirty = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
  if (!w.physics().registered) return;
  if (Rigidbody* b = w.physics().host) {
    // The vehicle is dropped whole rather than edited, and the dirty mark leaves the rest to the
    // next flush.
    b->physics().vehicle.reset();
    markDirty(*b);
  }
  w.physics().host = nullptr;
  w.physics().registered = false;
  w.physics().grounded = false;
  std::erase(registry_.wheels, &w);
  registry_.structureDirty = true;
}

void PhysicsWorld::add(BallJoint& j) {
  registry_.joints.push_back(&j);
  registry_.structureDirty = true;
}

void PhysicsWorld::remove(BallJoint& j) {
  if (j.physics().constraint) world_->removeConstraint(j.physics().constraint.get());
  j.physics().constraint.reset();
  std::erase(registry_.joints, &j);
}

void PhysicsWorld::markDirty(Rigidbody& b) {
  ++registry_.generation;
  b.physics().dirty = true;
  registry_.structureDirty = true;
}

// --- building ---

// --- stepping ---

void PhysicsWorld::build() {
  // A pending fresh world comes first, or the flush would build into the world about to be
  // discarded.
  if (freshWorldPending_) rebuildEverything();
  builder_.flush();
}

void PhysicsWorld::rebuildEverything() {
  freshWorldPending_ = false;
  // Done while the old world still exists, so that objects can be taken out of it.
  builder_.takeAllApart();
  createBulletWorld();
  registry_.structureDirty = true;
}

void PhysicsWorld::fixedStep(float dt) {
  flush();
  sync_.syncIn(dt);
  // With zero substeps Bullet advances by exactly the time given: a dt of 0.02 is one step of
  // 0.02, with nothing carried over.
  world_->stepSimulation(dt, 0, dt);
  sync_.syncOut();
  // Comes after syncOut, so the callbacks it runs find the poses of this step.
  contacts_.afterStep(*dispatcher_);
}

void PhysicsWorld::late() { contacts_.deliverExits(); }

void PhysicsWorld::sceneUnloading(int sceneHandle) {
  contacts_.forgetScene(sceneHandle);
  // Only noted here; the next flush does the rebuild, so several unloads in a row cost one.
  freshWorldPending_ = true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  // Components switched on since the last step are built first, so the ray can meet them.
  flush();
  return RayQuery::Closest(*world_, origin, direction, maxDistance, layerMask, includesTriggers(triggers), hit);
}

}  // namespace ca
