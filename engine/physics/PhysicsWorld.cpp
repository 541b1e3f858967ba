#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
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
  if (!a || !b) return false;
  cp.m_combinedFriction = 0.5f * (a->friction + b->friction);
  cp.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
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

// Tells what changed in the parents above a transform (re-parenting).
size_t ChainKey(const Transform& t) {
  size_t key = 0;
  for (const Transform* a = t.parent(); a; a = a->parent())
    key = key * 1000003u ^ std::hash<const void*>{}(a);
  return key;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* a = t.parent(); a; a = a->parent()) ++d;
  return d;
}

Rigidbody* NearestBody(const Transform& t) {
  for (const Transform* a = &t; a; a = a->parent())
    for (auto& comp : a->gameObject().components())
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->isLive()) return b;
  return nullptr;
}

// A collider's pose in its body, in the body's unscaled axes.
Pose InBody(const Pose& rel, Vector3 bodyScale) {
  return {Vector3::Scale(bodyScale, rel.position), rel.rotation, Vector3::Scale(bodyScale, rel.scale)};
}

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

}  // namespace

PhysicsWorld::PhysicsWorld() {
  layerMasks_.fill(~0u);
  gContactAddedCallback = CombineMaterials;
  createBulletWorld();
}

PhysicsWorld::~PhysicsWorld() {
  // Objects normally leave before the world; anything left is taken out first.
  for (BallJoint* j : joints_)
    if (j->constraint_) world_->removeConstraint(j->constraint_.get());
  for (Rigidbody* b : bodies_) removeFromBullet(*b);
  for (Collider* c : colliders_)
    if (c->object_) world_->removeCollisionObject(c->object_.get());
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::get().ownedSystem<PhysicsWorld>(); }

void PhysicsWorld::createBulletWorld() {
  world_.reset();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<LayerFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  world_->setForceUpdateAllAabbs(false);
  contacts_.clear();
}

void PhysicsWorld::setGravity(Vector3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (Rigidbody* b : bodies_)
    if (b->body_ && b->useGravity) {
      b->body_->setGravity(ToBt(g));
      b->body_->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) {
    Log::Error("IgnoreLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  auto set = [ignore](uint32_t& mask, int bit) { mask = ignore ? mask & ~(1u << bit) : mask | (1u << bit); };
  set(layerMasks_[a], b);
  set(layerMasks_[b], a);
  // Existing pairs are filtered again.
  for (Collider* c : colliders_)
    if (c->object_) world_->refreshBroadphaseProxy(c->object_.get());
  for (Rigidbody* r : bodies_)
    if (r->body_ && r->body_->isInWorld()) world_->refreshBroadphaseProxy(r->body_.get());
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !layersCollide(a, b); }

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
  return (layerMasks_[a] >> b) & 1u;
}

bool PhysicsWorld::includesTriggers(QueryTriggerInteraction q) const {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

bool PhysicsWorld::IsCompound(const btCollisionObject* o) { return o->getUserIndex() & kCompound; }

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) {
  if (!IsCompound(o)) return static_cast<Collider*>(o->getUserPointer());
  auto* body = static_cast<Rigidbody*>(o->getUserPointer());
  const auto& children = body->children_;
  if (children.empty()) return nullptr;
  // A concave child reports triangle numbers; a body with one child has no doubt.
  if (child < 0 || child >= static_cast<int>(children.size())) return children.size() == 1 ? children[0] : nullptr;
  return children[child];
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
  if (IsCompound(o)) return static_cast<Rigidbody*>(o->getUserPointer());
  return static_cast<Collider*>(o->getUserPointer())->host_;
}

bool PhysicsWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  if (!layersCollide(a->getUserIndex2(), b->getUserIndex2())) return false;
  int flags = a->getUserIndex() | b->getUserIndex();
  Rigidbody* ba = BodyOf(a);
  if (ba && ba == BodyOf(b)) return false;  // one body's own colliders
  // Triggers need a body on one side; solid contacts need a dynamic body.
  if (flags & kTrigger) return flags & kHasBody;
  return flags & kDynamic;
}

void PhysicsWorld::refreshLayer(btCollisionObject& o, int layer) {
  if (o.getUserIndex2() == layer) return;
  o.setUserIndex2(layer);
  world_->refreshBroadphaseProxy(&o);
}

// --- registration ---

void PhysicsWorld::add(Collider& c) {
  assert(c.seq_ == 0);
  c.seq_ = nextSeq_++;
  c.host_ = nullptr;
  c.childIndex_ = -1;
  colliders_.push_back(&c);
  structureDirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (c.seq_ == 0) return;
  detach(c);
  contacts_.colliderRemoved(c);
  std::erase(colliders_, &c);
  c.seq_ = 0;
  c.host_ = nullptr;
  structureDirty_ = true;
}

void PhysicsWorld::colliderDestroyed(Collider&) { contacts_.deliverExits(); }

void PhysicsWorld::add(Rigidbody& b) {
  b.registered_ = true;
  b.dirty_ = true;
  bodies_.push_back(&b);
  structureDirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
  if (!b.registered_) return;
  removeFromBullet(b);
  for (Collider* c : colliders_)
    if (c->host_ == &b) {
      detach(*c);
      c->host_ = nullptr;  // the body may be gone before the next flush attaches it again
    }
  for (WheelCollider* w : wheels_)
    if (w->host_ == &b) w->host_ = nullptr;
  b.children_.clear();
  b.wheels_.clear();
  b.vehicle_.reset();
  b.body_.reset();
  b.compound_.reset();
  b.registered_ = false;
  std::erase(bodies_, &b);
  std::erase(writeOrder_, &b);
  structureDirty_ = true;
}

void PhysicsWorld::add(WheelCollider& w) {
  w.registered_ = true;
  w.host_ = nullptr;
  wheels_.push_back(&w);
  structureDirty_ = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
  if (!w.registered_) return;
  if (Rigidbody* b = w.host_) {
    b->vehicle_.reset();
    markDirty(*b);
  }
  w.host_ = nullptr;
  w.registered_ = false;
  w.grounded_ = false;
  std::erase(wheels_, &w);
  structureDirty_ = true;
}

void PhysicsWorld::add(BallJoint& j) {
  joints_.push_back(&j);
  structureDirty_ = true;
}

void PhysicsWorld::remove(BallJoint& j) {
  if (j.constraint_) world_->removeConstraint(j.constraint_.get());
  j.constraint_.reset();
  std::erase(joints_, &j);
}

void PhysicsWorld::markDirty(Rigidbody& b) {
  b.dirty_ = true;
  structureDirty_ = true;
}

void PhysicsWorld::removeFromBullet(Rigidbody& b) {
  for (BallJoint* j : joints_)
    if (j->constraint_ && (j->builtA_ == &b || j->builtB_ == &b)) {
      world_->removeConstraint(j->constraint_.get());
      j->constraint_.reset();
    }
  if (b.body_ && b.body_->isInWorld()) world_->removeRigidBody(b.body_.get());
}

void PhysicsWorld::detach(Collider& c) {
  if (c.object_) {
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  }
  if (c.childIndex_ >= 0 && c.host_) {
    // The compound must not keep a shape that may be gone before the rebuild.
    if (c.host_->compound_ && c.shape_) c.host_->compound_->removeChildShape(c.shape_.get());
    markDirty(*c.host_);
  }
  c.childIndex_ = -1;
}

// --- building ---

void PhysicsWorld::flush() {
  if (freshWorldPending_) rebuildEverything();
  if (!structureDirty_) return;
  structureDirty_ = false;
  for (Collider* c : colliders_) attach(*c);
  for (WheelCollider* w : wheels_) {
    Rigidbody* host = NearestBody(w->transform());
    if (host == w->host_) continue;
    if (w->host_) markDirty(*w->host_);
    if (host) markDirty(*host);
    w->host_ = host;
  }
  for (Rigidbody* b : bodies_)
    if (b->dirty_) build(*b);
  writeOrder_.clear();
  for (Rigidbody* b : bodies_)
    if (b->body_) writeOrder_.push_back(b);
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                   [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
  for (BallJoint* j : joints_) buildJoint(*j);
  structureDirty_ = false;
}

void PhysicsWorld::attach(Collider& c) {
  Rigidbody* host = NearestBody(c.transform());
  bool placed = c.object_ || c.childIndex_ >= 0 || (host && !c.isTrigger && host->dirty_);
  size_t chain = ChainKey(c.transform());
  if (host == c.host_ && placed && chain == c.chainKey_) return;
  detach(c);
  c.host_ = host;
  c.chainKey_ = chain;
  if (host && !c.isTrigger)
    markDirty(*host);  // joins the compound when the body is rebuilt
  else
    buildStandalone(c);
}

void PhysicsWorld::buildStandalone(Collider& c) {
  Pose pose = WorldPose(c.transform());
  c.shapeKey(pose.scale, c.builtKey_);
  c.shape_ = c.makeShape(pose.scale);
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c.shape_.get());
  Vector3 p;
  Quaternion q;
  c.shapePlacement(pose, p, q);
  o->setWorldTransform(ToBt(p, q));
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(c.friction);
  o->setRestitution(c.bounciness);
  // A trigger carried by a body is tested while it moves; static ones wait for movers.
  o->forceActivationState(c.host_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o->setUserPointer(&c);
  o->setUserIndex((c.isTrigger ? kTrigger : 0) | (c.host_ ? kHasBody : 0));
  o->setUserIndex2(c.gameObject().layer);
  world_->addCollisionObject(o.get());
  c.object_ = std::move(o);
  c.lastPose_ = pose;
}

void PhysicsWorld::build(Rigidbody& b) {
  Vector3 keepVelocity, keepAngular;
  bool keep = b.body_ && !b.builtKinematic_ && !b.isKinematic;
  if (keep) {
    keepVelocity = FromBt(b.body_->getLinearVelocity());
    keepAngular = FromBt(b.body_->getAngularVelocity());
  }
  removeFromBullet(b);
  b.vehicle_.reset();
  b.body_.reset();
  b.compound_.reset();

  Pose pose = WorldPose(b.transform());
  b.children_.clear();
  for (Collider* c : colliders_)
    if (c->host_ == &b && !c->isTrigger) b.children_.push_back(c);

  // Shapes and their places in the body; weights for the centre of mass.
  struct Part {
    Vector3 position;
    Quaternion rotation;
    float volume;
  };
  std::vector<Part> parts;
  float totalVolume = 0;
  Vector3 weighted;
  for (Collider* c : b.children_) {
    Pose rel = PoseRelativeTo(c->transform(), b.transform());
    Pose in = InBody(rel, pose.scale);
    c->shapeKey(in.scale, c->builtKey_);
    c->shape_ = c->makeShape(in.scale);
    c->lastPose_ = rel;
    Part part;
    c->shapePlacement(in, part.position, part.rotation);
    part.volume = c->volume(in.scale);
    totalVolume += part.volume;
    weighted += part.position * part.volume;
    parts.push_back(part);
  }
  if (b.automaticCenterOfMass_)
    b.comOffset_ = totalVolume > 0 ? weighted / totalVolume : Vector3{};
  else
    b.comOffset_ = Vector3::Scale(pose.scale, b.centerOfMass_);

  btCollisionShape* shape;
  if (b.children_.empty()) {
    b.emptyShape_ = std::make_unique<btEmptyShape>();
    shape = b.emptyShape_.get();
  } else {
    b.compound_ = std::make_unique<btCompoundShape>(b.children_.size() > 8);
    for (size_t i = 0; i < b.children_.size(); ++i) {
      b.compound_->addChildShape(ToBt(parts[i].position - b.comOffset_, parts[i].rotation), b.children_[i]->shape_.get());
      b.children_[i]->childIndex_ = static_cast<int>(i);
    }
    shape = b.compound_.get();
  }

  // Inertia: each part's own, moved to the centre of mass (diagonal kept).
  float mass = std::max(b.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    float share = totalVolume > 0 ? parts[i].volume / totalVolume : 1.0f / parts.size();
    float m = mass * share;
    btVector3 local;
    b.children_[i]->shape_->calculateLocalInertia(m, local);
    btMatrix3x3 r(ToBt(parts[i].rotation));
    btMatrix3x3 tensor = r.scaled(local) * r.transpose();
    btVector3 d = ToBt(parts[i].position - b.comOffset_);
    for (int k = 0; k < 3; ++k) inertia[k] += tensor[k][k] + m * (d.length2() - d[k] * d[k]);
  }
  for (int k = 0; k < 3; ++k)
    if (!(inertia[k] > 1e-6f * mass)) inertia[k] = 0.1f * mass;

  btTransform start = ToBt(pose.position + pose.rotation * b.comOffset_, pose.rotation);
  b.builtKinematic_ = b.isKinematic;
  btMotionState* motion = nullptr;
  if (b.isKinematic) {
    b.kinematicTarget_ = std::make_unique<btDefaultMotionState>(start);
    motion = b.kinematicTarget_.get();
  }
  btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic ? 0.0f : mass, motion, shape,
                                                b.isKinematic ? btVector3(0, 0, 0) : inertia);
  float friction = 0, bounce = 0;
  for (Collider* c : b.children_) {
    friction += c->friction / b.children_.size();
    bounce += c->bounciness / b.children_.size();
  }
  info.m_friction = b.children_.empty() ? 0.6f : friction;
  info.m_restitution = bounce;
  b.body_ = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body_;
  body.setWorldTransform(start);
  body.setInterpolationWorldTransform(start);
  int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  body.setCollisionFlags(flags);
  b.builtGravity_ = b.useGravity;
  if (!b.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!b.isKinematic && !b.children_.empty()) {
    // Continuous collision for bodies that could pass through thin walls in one step.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float r = std::max(0.05f, std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(r);
    body.setCcdSweptSphereRadius(r * 0.8f);
  }
  body.setUserPointer(&b);
  body.setUserIndex(kHasBody | kCompound | (b.isKinematic ? 0 : kDynamic));
  body.setUserIndex2(b.gameObject().layer);
  b.applyLocks();
  world_->addRigidBody(&body);
  if (!b.useGravity) body.setGravity(btVector3(0, 0, 0));
  b.builtMass_ = b.mass;
  if (keep) {
    body.setLinearVelocity(ToBt(keepVelocity));
    body.setAngularVelocity(ToBt(keepAngular));
  }
  b.writtenPose_ = pose;
  b.depth_ = Depth(b.transform());
  b.dirty_ = false;
  ++b.buildCount_;

  b.wheels_.clear();
  for (WheelCollider* w : wheels_)
    if (w->host_ == &b) b.wheels_.push_back(w);
  if (!b.wheels_.empty()) {
    b.vehicle_ = std::make_unique<WheelVehicle>(*this, b);
    if (!b.isKinematic) body.setActivationState(DISABLE_DEACTIVATION);
  }
}

void PhysicsWorld::buildJoint(BallJoint& j) {
  Rigidbody* a = j.GetComponent<Rigidbody>();
  Rigidbody* other = j.connectedBody.get();
  bool ready = a && a->body_ && (!other || other->body_);
  if (ready && j.constraint_ && j.builtA_ == a && j.builtB_ == other && j.buildsA_ == a->buildCount_ &&
      j.buildsB_ == (other ? other->buildCount_ : 0))
    return;
  if (j.constraint_) world_->removeConstraint(j.constraint_.get());
  j.constraint_.reset();
  if (!a) Log::Warning("BallJoint on \"" + j.gameObject().name + "\" has no Rigidbody on its object; it holds nothing");
  if (!ready) return;
  btVector3 anchor = ToBt(j.transform().TransformPoint(j.anchor));
  btVector3 inA = a->body_->getWorldTransform().inverse() * anchor;
  if (other) {
    btVector3 inB = other->body_->getWorldTransform().inverse() * anchor;
    j.constraint_ = std::make_unique<btPoint2PointConstraint>(*a->body_, *other->body_, inA, inB);
  } else {
    j.constraint_ = std::make_unique<btPoint2PointConstraint>(*a->body_, inA);
  }
  world_->addConstraint(j.constraint_.get(), true);
  j.builtA_ = a;
  j.builtB_ = other;
  j.buildsA_ = a->buildCount_;
  j.buildsB_ = other ? other->buildCount_ : 0;
}

void PhysicsWorld::rebuildEverything() {
  freshWorldPending_ = false;
  for (BallJoint* j : joints_) {
    if (j->constraint_) world_->removeConstraint(j->constraint_.get());
    j->constraint_.reset();
  }
  for (Rigidbody* b : bodies_) {
    removeFromBullet(*b);
    b->vehicle_.reset();
    b->dirty_ = true;
  }
  for (Collider* c : colliders_) {
    if (c->object_) world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->childIndex_ = -1;
    c->host_ = nullptr;
  }
  createBulletWorld();
  structureDirty_ = true;
}

// --- stepping ---

void PhysicsWorld::updateStandalone(Collider& c, std::vector<double>& key) {
  Pose pose = WorldPose(c.transform());
  c.shapeKey(pose.scale, key);
  if (key != c.builtKey_ || (c.host_ != nullptr) != bool(c.object_->getUserIndex() & kHasBody)) {
    detach(c);
    structureDirty_ = true;
    return;
  }
  refreshLayer(*c.object_, c.gameObject().layer);
  if (pose == c.lastPose_) return;
  Vector3 p;
  Quaternion q;
  c.shapePlacement(pose, p, q);
  c.object_->setWorldTransform(ToBt(p, q));
  world_->updateSingleAabb(c.object_.get());
  c.lastPose_ = pose;
}

void PhysicsWorld::updateChild(Collider& c, std::vector<double>& key) {
  Rigidbody& b = *c.host_;
  Pose rel = PoseRelativeTo(c.transform(), b.transform());
  Pose in = InBody(rel, b.writtenPose_.scale);
  c.shapeKey(in.scale, key);
  if (key != c.builtKey_) {
    markDirty(b);
    return;
  }
  if (rel == c.lastPose_ || !b.compound_) return;
  Vector3 p;
  Quaternion q;
  c.shapePlacement(in, p, q);
  b.compound_->updateChildTransform(c.childIndex_, ToBt(p - b.comOffset_, q));
  c.lastPose_ = rel;
}

void PhysicsWorld::syncIn(float dt) {
  for (Rigidbody* b : bodies_) {
    if (!b->body_) continue;
    if (b->isKinematic != b->builtKinematic_) markDirty(*b);
  }
  if (structureDirty_) flush();

  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    Pose pose = WorldPose(rb->transform());
    if (pose.scale != rb->writtenPose_.scale) {
      markDirty(*rb);
      continue;
    }
    refreshLayer(body, rb->gameObject().layer);
    btTransform placed = ToBt(pose.position + pose.rotation * rb->comOffset_, pose.rotation);
    if (rb->builtKinematic_) {
      if (!(pose == rb->writtenPose_)) static_cast<btDefaultMotionState*>(rb->kinematicTarget_.get())->setWorldTransform(placed);
      rb->writtenPose_ = pose;
      rb->preStepVelocity_ = FromBt(body.getLinearVelocity());
      rb->preStepAngular_ = FromBt(body.getAngularVelocity());
      rb->preStepCentre_ = FromBt(body.getCenterOfMassPosition());
      continue;
    }
    if (Finite(pose)) rb->lastFinitePose_ = pose;
    if (!(pose == rb->writtenPose_)) {  // the transform was set: a teleport
      body.setWorldTransform(placed);
      body.setInterpolationWorldTransform(placed);
      body.activate(true);
      world_->updateSingleAabb(&body);
      rb->writtenPose_ = pose;
    }
    if (rb->mass != rb->builtMass_ && rb->mass > 0) {
      btVector3 inertia = body.getLocalInertia() * (rb->mass / std::max(rb->builtMass_, 1e-4f));
      body.setMassProps(rb->mass, inertia);
      body.updateInertiaTensor();
      rb->builtMass_ = rb->mass;
    }
    if (rb->useGravity != rb->builtGravity_) {
      body.setFlags(rb->useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(rb->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
      body.activate(true);
      rb->builtGravity_ = rb->useGravity;
    }
    rb->applyLocks();
    if (body.isActive()) {
      if (rb->drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + dt * rb->drag));
      if (rb->angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() / (1.0f + dt * rb->angularDrag));
    }
    rb->preStepVelocity_ = FromBt(body.getLinearVelocity());
    rb->preStepAngular_ = FromBt(body.getAngularVelocity());
    rb->preStepCentre_ = FromBt(body.getCenterOfMassPosition());
  }

  static std::vector<double> key;
  for (Collider* c : colliders_) {
    if (ChainKey(c->transform()) != c->chainKey_) {
      structureDirty_ = true;  // re-parented: attach again
      continue;
    }
    if (c->object_)
      updateStandalone(*c, key);
    else if (c->childIndex_ >= 0 && c->host_)
      updateChild(*c, key);
  }
  if (structureDirty_) flush();
  // Wheels push before the step rather than as a Bullet action after it, so
  // a car at rest reads no speed: gravity of the step cancels the springs.
  for (Rigidbody* rb : bodies_)
    if (rb->vehicle_) {
      rb->vehicle_->prepare(dt);
      rb->vehicle_->updateVehicle(dt);
    }
}

void PhysicsWorld::syncOut() {
  for (Rigidbody* rb : writeOrder_) {
    btRigidBody& body = *rb->body_;
    if (rb->builtKinematic_ || body.getActivationState() == ISLAND_SLEEPING) continue;
    if (!Finite(body)) {
      recoverNonFinite(*rb);
      continue;
    }
    const btTransform& t = body.getWorldTransform();
    Quaternion q = FromBt(t.getRotation());
    Vector3 p = FromBt(t.getOrigin()) - q * rb->comOffset_;
    Transform& tr = rb->transform();
    if (tr.parent()) {
      tr.setPosition(p);
      tr.setRotation(q);
    } else {
      tr.localPosition = p;
      tr.localRotation = q;
    }
    rb->writtenPose_ = WorldPose(tr);
  }
  for (Rigidbody* rb : bodies_)
    if (rb->vehicle_) rb->vehicle_->publish();
}

// Settings the scene loader lets through can still meet forces that blow a
// body up; rather than carrying NaN into every pose it touches, the body goes
// back to where it last was whole, at rest.
void PhysicsWorld::recoverNonFinite(Rigidbody& rb) {
  if (!rb.nonFiniteLogged_) {
    rb.nonFiniteLogged_ = true;
    Log::Error("Rigidbody on \"" + PathOf(rb.gameObject()) +
               "\": its position or velocity is no longer a finite number; put back at its last finite pose");
  }
  btRigidBody& body = *rb.body_;
  const Pose& pose = rb.lastFinitePose_;
  btTransform placed = ToBt(pose.position + pose.rotation * rb.comOffset_, pose.rotation);
  body.setWorldTransform(placed);
  body.setInterpolationWorldTransform(placed);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.updateInertiaTensor();  // its world inertia came from the broken rotation
  world_->updateSingleAabb(&body);
  body.forceActivationState(ACTIVE_TAG);  // Bullet takes a body with a broken bounding box out of the simulation
  Transform& tr = rb.transform();
  tr.setPosition(pose.position);
  tr.setRotation(pose.rotation);
  rb.writtenPose_ = WorldPose(tr);
}

void PhysicsWorld::fixedStep(float dt) {
  flush();
  syncIn(dt);
  world_->stepSimulation(dt, 0, dt);
  syncOut();
  contacts_.afterStep(*dispatcher_);
}

void PhysicsWorld::render() { contacts_.deliverExits(); }

void PhysicsWorld::sceneUnloading(int sceneHandle) {
  contacts_.forgetScene(sceneHandle);
  freshWorldPending_ = true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  flush();
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0) return false;
  float length = std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
  if (!(length > 0)) return false;
  RayQuery q(ToBt(origin), ToBt(origin + dir * length), layerMask, includesTriggers(triggers), nullptr);
  world_->rayTest(q.m_rayFromWorld, q.m_rayToWorld, q);
  if (!q.hasHit() || !q.collider) return false;
  if (hit) {
    hit->point = FromBt(q.m_hitPointWorld);
    hit->normal = FromBt(q.m_hitNormalWorld).normalized();
    hit->distance = q.m_closestHitFraction * length;
    hit->collider = q.collider;
    hit->rigidbody = q.collider->attachedRigidbody();
    hit->transform = &q.collider->transform();
  }
  return true;
}

}  // namespace ca
