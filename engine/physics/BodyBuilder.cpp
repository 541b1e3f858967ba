/*
 * Builds the Bullet side of the registered components: rigid bodies with compound shapes,
 * standalone collision objects for triggers and colliders without a body, vehicles and point
 * joints. When the structure is dirty, flush first settles which body hosts each collider and
 * wheel, then rebuilds the dirty bodies, and makes the joints last. What is built is owned by each
 * component's physics() struct while Bullet holds raw pointers, so things leave Bullet's world
 * before their owners are reset.
 */
#include "engine/physics/BodyBuilder.h"

#include <algorithm>
#include <functional>

#include <btBulletDynamicsCommon.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelVehicle.h"

namespace ca {
namespace {

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* a = t.parent(); a; a = a->parent()) ++d;
  return d;
}

// Starts at the object itself and climbs, passing over bodies that are not live, so a collider
// falls to the next live body further up.
Rigidbody* NearestBody(const Transform& t) {
  for (const Transform* a = &t; a; a = a->parent())
    for (auto& comp : a->gameObject().components())
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->isLive()) return b;
  return nullptr;
}

}  // namespace

BodyBuilder::BodyBuilder(PhysicsWorld& world, PhysicsRegistry& registry) : world_(world), registry_(registry) {}

btDiscreteDynamicsWorld& BodyBuilder::bullet() { return world_.bullet(); }

void BodyBuilder::removeFromBullet(Rigidbody& b) {
  // Constraints go before the body because they refer to its btRigidBody. With the pointer reset,
  // buildJoint will make the joint anew.
  for (BallJoint* j : registry_.joints)
    if (j->physics().constraint && (j->physics().builtA == &b || j->physics().builtB == &b)) {
      bullet().removeConstraint(j->physics().constraint.get());
      j->physics().constraint.reset();
    }
  if (b.physics().body && b.physics().body->isInWorld()) bullet().removeRigidBody(b.physics().body.get());
}

void BodyBuilder::detach(Collider& c) {
  ++registry_.generation;
  if (c.physics().object) {
    bullet().removeCollisionObject(c.physics().object.get());
    c.physics().object.reset();
  }
  if (c.physics().childIndex >= 0 && c.physics().host) {
    // The compound must not keep a shape that may be gone before the rebuild.
    if (c.physics().host->physics().compound && c.physics().shape) c.physics().host->physics().compound->removeChildShape(c.physics().shape.get());
    // The host's centre of mass, inertia and child indexes were worked out with this shape in
    // place, so it has to be rebuilt.
    world_.markDirty(*c.physics().host);
  }
  c.physics().childIndex = -1;
}

void BodyBuilder::flush() {
  if (!registry_.structureDirty) return;
  registry_.structureDirty = false;
  ++registry_.generation;
  // Hosts are settled before any body is built, since shapeParts gathers a body's colliders by
  // their host.
  for (Collider* c : registry_.colliders) attach(*c);
  for (WheelCollider* w : registry_.wheels) {
    Rigidbody* host = NearestBody(w->transform());
    if (host == w->physics().host) continue;
    // Both the body that loses the wheel and the one that gains it need a new vehicle.
    if (w->physics().host) world_.markDirty(*w->physics().host);
    if (host) world_.markDirty(*host);
    w->physics().host = host;
  }
  for (Rigidbody* b : registry_.bodies)
    if (b->physics().dirty) build(*b);
  registry_.writeOrder.clear();
  for (Rigidbody* b : registry_.bodies)
    if (b->physics().body) registry_.writeOrder.push_back(b);
  // Depths 2, 0, 1 become 0, 1, 2, so ancestors precede the bodies below them: moving a parent
  // also moves its children in the world. Equal depths keep the registry's order.
  std::stable_sort(registry_.writeOrder.begin(), registry_.writeOrder.end(),
                   [](const Rigidbody* x, const Rigidbody* y) { return x->physics().depth < y->physics().depth; });
  // Joints come last because they need the finished bodies' transforms and build counts.
  for (BallJoint* j : registry_.joints) buildJoint(*j);
  // If the flag was set again during this pass, that is dropped here, and the next call returns at
  // once.
  registry_.structureDirty = false;
}

void BodyBuilder::attach(Collider& c) {
  Rigidbody* host = NearestBody(c.transform());
  // Placed means standing alone, sitting in a compound, or waiting for a host already due for a
  // rebuild, which will pick the collider up.
  bool placed = c.physics().object || c.physics().childIndex >= 0 || (host && !c.isTrigger() && host->physics().dirty);
  // The same host reached through a different chain of parents still calls for a new placement.
  size_t chain = ParentChainKey(c.transform());
  if (host == c.physics().host && placed && chain == c.physics().chainKey) return;
  // Must run before `host` is overwritten: it takes the shape out of the old host's compound and
  // marks that body dirty.
  detach(c);
  c.physics().host = host;
  c.physics().chainKey = chain;
  if (host && !c.isTrigger())
    world_.markDirty(*host);  // joins the compound when the body is rebuilt
  else
    buildStandalone(c);
}

void BodyBuilder::buildStandalone(Collider& c) {
  Pose pose = WorldPose(c.transform());
  c.shapeKey(pose.scale, c.physics().builtKey);
  c.physics().keySeen.valid = false;
  // This frees any earlier shape; detach has already dropped the collision object that pointed to
  // it.
  c.physics().shape = c.makeShape(pose.scale);
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c.physics().shape.get());
  Vector3 p;
  Quaternion q;
  c.shapePlacement(pose, p, q);
  o->setWorldTransform(ToBt(p, q));
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(c.friction());
  o->setRestitution(c.bounciness());
  // A trigger carried by a body is tested while it moves; static ones wait for movers.
  o->forceActivationState(c.physics().host ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o->setUserPointer(&c);
  o->setUserIndex((c.isTrigger() ? PhysicsWorld::kTrigger : 0) | (c.physics().host ? PhysicsWorld::kHasBody : 0));
  o->setUserIndex2(c.gameObject().layer());
  c.physics().objectHasBody = c.physics().host != nullptr;
  c.physics().objectLayer = c.gameObject().layer();
  bullet().addCollisionObject(o.get());
  // Bullet does not own the object, so the collider keeps it alive until detach has removed it
  // from the world.
  c.physics().object = std::move(o);
  c.physics().lastPose = pose;
  c.physics().lastCenter = c.center();
}

void BodyBuilder::build(Rigidbody& b) {
  Rigidbody::Physics& p = b.physics();
  Vector3 keepVelocity, keepAngular;
  // Velocity carries over only if the body was dynamic and stays so; one that was or becomes
  // kinematic gets none of it back.
  bool keep = p.body && !p.builtKinematic && !b.isKinematic();
  if (keep) {
    keepVelocity = FromBt(p.body->getLinearVelocity());
    keepAngular = FromBt(p.body->getAngularVelocity());
  }
  removeFromBullet(b);
  // Released in order of dependence: the vehicle was made for the body, and the body points at the
  // compound.
  p.vehicle.reset();
  p.body.reset();
  p.compound.reset();

  Pose pose = WorldPose(b.transform());
  std::vector<Part> parts = shapeParts(b, pose);
  // Sets comOffset, which the shape, the inertia and the body's start transform all measure from,
  // so it has to come first.
  placeCentreOfMass(b, pose, parts);
  btCollisionShape* shape = bodyShape(b, parts);
  makeBody(b, pose, shape, inertia(b, parts));
  if (keep) {
    p.body->setLinearVelocity(ToBt(keepVelocity));
    p.body->setAngularVelocity(ToBt(keepAngular));
  }
  p.writtenPose = pose;
  p.depth = Depth(b.transform());
  p.dirty = false;
  // Lets buildJoint see that the btRigidBody behind an unchanged Rigidbody pointer was replaced.
  ++p.buildCount;
  attachWheels(b);
}

// The body's solid colliders get their shapes, in the body's unscaled axes.
std::vector<BodyBuilder::Part> BodyBuilder::shapeParts(Rigidbody& b, const Pose& pose) {
  Rigidbody::Physics& p = b.physics();
  p.children.clear();
  for (Collider* c : registry_.colliders)
    if (c->physics().host == &b && !c->isTrigger()) p.children.push_back(c);
  std::vector<Part> parts;
  // One part is pushed per child, so parts[i] belongs to p.children[i]; bodyShape and inertia rely
  // on that.
  for (Collider* c : p.children) {
    Pose rel = PoseRelativeTo(c->transform(), b.transform());
    Pose in = InBody(rel, pose.scale);
    c->shapeKey(in.scale, c->physics().builtKey);
    c->physics().keySeen.valid = false;
    c->physics().shape = c->makeShape(in.scale);
    c->physics().lastPose = rel;
    c->physics().lastCenter = c->center();
    Part part;
    c->shapePlacement(in, part.position, part.rotation);
    part.volume = c->volume(in.scale);
    parts.push_back(part);
  }
  return parts;
}

// The volume-weighted middle of the parts, unless the body's centre of mass was set.
void BodyBuilder::placeCentreOfMass(Rigidbody& b, const Pose& pose, const std::vector<Part>& parts) {
  float totalVolume = 0;
  Vector3 weighted;
  for (const Part& part : parts) {
    totalVolume += part.volume;
    weighted += part.position * part.volume;
  }
  // Volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3. Without any volume the centre stays
  // at the object's origin.
  if (b.automaticCenterOfMass())
    b.physics().comOffset = totalVolume > 0 ? weighted / totalVolume : Vector3{};
  else
    b.physics().comOffset = Vector3::Scale(pose.scale, b.centerOfMassSetting());
}

// One compound of the parts around the centre of mass (an empty shape without any).
btCollisionShape* BodyBuilder::bodyShape(Rigidbody& b, const std::vector<Part>& parts) {
  Rigidbody::Physics& p = b.physics();
  if (p.children.empty()) {
    p.emptyShape = std::make_unique<btEmptyShape>();
    return p.emptyShape.get();
  }
  // Nine or more children switch on the compound's bounding-box tree; fewer are tested one by one.
  p.compound = std::make_unique<btCompoundShape>(p.children.size() > 8);
  for (size_t i = 0; i < p.children.size(); ++i) {
    // Bullet takes a body's origin as its centre of mass, so each part is shifted back by
    // comOffset; makeBody moves the body forward by the same amount.
    p.compound->addChildShape(ToBt(parts[i].position - p.comOffset, parts[i].rotation), p.children[i]->physics().shape.get());
    p.children[i]->physics().childIndex = static_cast<int>(i);
  }
  return p.compound.get();
}

// Each part's own inertia, moved to the centre of mass (diagonal kept).
btVector3 BodyBuilder::inertia(Rigidbody& b, const std::vector<Part>& parts) const {
  const Rigidbody::Physics& p = b.physics();
  float totalVolume = 0;
  for (const Part& part : parts) totalVolume += part.volume;
  // Bullet treats zero mass as static, so a dynamic body keeps at least a tiny mass.
  float mass = std::max(b.mass(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    // Mass is shared by volume, or equally if no part has any: two such parts get half each.
    float share = totalVolume > 0 ? parts[i].volume / totalVolume : 1.0f / parts.size();
    float m = mass * share;
    btVector3 local;
    p.children[i]->physics().shape->calculateLocalInertia(m, local);
    btMatrix3x3 r(ToBt(parts[i].rotation));
    // Turns the part's own diagonal inertia into the body's axes.
    btMatrix3x3 tensor = r.scaled(local) * r.transpose();
    btVector3 d = ToBt(parts[i].position - p.comOffset);
    // The parallel axis theorem: a part of mass 2 at (3, 0, 0) adds nothing about x and 2 * 9 = 18
    // about y and z.
    for (int k = 0; k < 3; ++k) inertia[k] += tensor[k][k] + m * (d.length2() - d[k] * d[k]);
  }
  // The negated comparison also catches NaN. At mass 10, an axis of 1e-5 or less is given 1
  // instead, so that no axis ends up without resistance to turning.
  for (int k = 0; k < 3; ++k)
    if (!(inertia[k] > 1e-6f * mass)) inertia[k] = 0.1f * mass;
  return inertia;
}

// The Bullet body at the object's pose, with its material, flags and owner, added to the world.
void BodyBuilder::makeBody(Rigidbody& b, const Pose& pose, btCollisionShape* shape, const btVector3& inertia) {
  Rigidbody::Physics& p = b.physics();
  float mass = std::max(b.mass(), 1e-4f);
  btTransform start = ToBt(pose.position + pose.rotation * p.comOffset, pose.rotation);
  p.builtKinematic = b.isKinematic();
  btMotionState* motion = nullptr;
  if (b.isKinematic()) {
    // Bullet reads a kinematic body's pose from its motion state at each step. A dynamic body gets
    // none, and its pose lives in its world transform.
    p.kinematicTarget = std::make_unique<btDefaultMotionState>(start);
    motion = p.kinematicTarget.get();
  }
  btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic() ? 0.0f : mass, motion, shape,
                                                b.isKinematic() ? btVector3(0, 0, 0) : inertia);
  // A plain mean over the colliders: frictions 0.2 and 0.6 give 0.4.
  float friction = 0, bounce = 0;
  for (Collider* c : p.children) {
    friction += c->friction() / p.children.size();
    bounce += c->bounciness() / p.children.size();
  }
  info.m_friction = p.children.empty() ? 0.6f : friction;
  info.m_restitution = bounce;
  p.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *p.body;
  // Without a motion state the constructor leaves the body at the identity, so the start is
  // written explicitly.
  body.setWorldTransform(start);
  body.setInterpolationWorldTransform(start);
  int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.isKinematic()) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  body.setCollisionFlags(flags);
  p.builtGravity = b.useGravity();
  // Set before addRigidBody, which would otherwise give the body the world's gravity.
  if (!b.useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!b.isKinematic() && !p.children.empty()) {
    // Continuous collision for bodies that could pass through thin walls in one step.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // The smallest half extent, but at least 0.05: bounds of 2 by 1 by 0.2 give a threshold of 0.1
    // and a swept radius of 0.08.
    float r = std::max(0.05f, std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(r);
    body.setCcdSweptSphereRadius(r * 0.8f);
  }
  body.setUserPointer(&b);
  body.setUserIndex(PhysicsWorld::kHasBody | PhysicsWorld::kCompound | (b.isKinematic() ? 0 : PhysicsWorld::kDynamic));
  body.setUserIndex2(b.gameObject().layer());
  p.bodyLayer = b.gameObject().layer();
  b.applyLocks();
  bullet().addRigidBody(&body);
  if (!b.useGravity()) body.setGravity(btVector3(0, 0, 0));
  p.builtMass = b.mass();
}

// The wheels under the body become one vehicle.
void BodyBuilder::attachWheels(Rigidbody& b) {
  Rigidbody::Physics& p = b.physics();
  p.wheels.clear();
  for (WheelCollider* w : registry_.wheels)
    if (w->physics().host == &b) p.wheels.push_back(w);
  if (!p.wheels.empty()) {
    p.vehicle = std::make_unique<WheelVehicle>(world_, b);
    // Keeps the body from falling asleep; a kinematic one already got this state in makeBody.
    if (!b.isKinematic() && !b.sleepsOnWheels()) p.body->setActivationState(DISABLE_DEACTIVATION);
  }
}

void BodyBuilder::buildJoint(BallJoint& j) {
  Rigidbody* a = j.GetComponent<Rigidbody>();
  Rigidbody* other = j.connectedBody.get();
  bool ready = a && a->physics().body && (!other || other->physics().body);
  // The build counts are compared as well as the pointers, because a rebuilt Rigidbody keeps its
  // address while its btRigidBody is new. A joint to the world uses 0 for the absent body.
  if (ready && j.physics().constraint && j.physics().builtA == a && j.physics().builtB == other && j.physics().buildsA == a->physics().buildCount &&
      j.physics().buildsB == (other ? other->physics().buildCount : 0))
    return;
  if (j.physics().constraint) bullet().removeConstraint(j.physics().constraint.get());
  j.physics().constraint.reset();
  if (!a) Log::Warning("BallJoint on \"" + j.gameObject().name + "\" has no Rigidbody on its object; it holds nothing");
  if (!ready) return;
  btVector3 anchor = ToBt(j.transform().TransformPoint(j.anchor));
  // The one world point is expressed in each body's centre-of-mass frame, so the joint holds the
  // bodies as they stand now.
  btVector3 inA = a->physics().body->getWorldTransform().inverse() * anchor;
  if (other) {
    btVector3 inB = other->physics().body->getWorldTransform().inverse() * anchor;
    j.physics().constraint = std::make_unique<btPoint2PointConstraint>(*a->physics().body, *other->physics().body, inA, inB);
  } else {
    j.physics().constraint = std::make_unique<btPoint2PointConstraint>(*a->physics().body, inA);
  }
  // `true` switches off collisions between the two linked bodies.
  bullet().addConstraint(j.physics().constraint.get(), true);
  j.physics().builtA = a;
  j.physics().builtB = other;
  j.physics().buildsA = a->physics().buildCount;
  j.physics().buildsB = other ? other->physics().buildCount : 0;
}

// Empties Bullet's world but keeps the registry, leaving the bodies dirty so that a later flush
// can rebuild them.
void BodyBuilder::takeAllApart() {
  ++registry_.generation;
  for (BallJoint* j : registry_.joints) {
    if (j->physics().constraint) bullet().removeConstraint(j->physics().constraint.get());
    j->physics().constraint.reset();
  }
  for (Rigidbody* b : registry_.bodies) {
    removeFromBullet(*b);
    b->physics().vehicle.reset();
    b->physics().dirty = true;
  }
  for (Collider* c : registry_.colliders) {
    if (c->physics().object) bullet().removeCollisionObject(c->physics().object.get());
    c->physics().object.reset();
    c->physics().childIndex = -1;
    // With no host, object or child index left, attach cannot mistake the old placement for a
    // current one.
    c->physics().host = nullptr;
  }
}

}  // namespace ca
