/*
 * Finds the closest collider along a ray by testing shapes itself while Bullet walks the objects.
 * Closest starts the world's ray test, which calls needsCollision for the objects it offers; each
 * shape goes on to testShape, which filters it and picks a box, sphere, gathered-mesh or general
 * Bullet test. Hits meet in keep, which holds the nearest. Hits are fractions of the segment, 0 at
 * its start and 1 at its end, until Closest turns the winner into a distance.
 */
#include "engine/physics/RayQuery.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NearTriangles.h"
#include "engine/physics/PhysicsWorld.h"

namespace ca {
namespace {

// The range is checked before the shift, as shifting 32 bits by a negative count or by 32 and more
// is undefined.
bool InMask(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

// Entry of the segment from..to (local space) into the box, as a fraction.
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half, float& fraction, btVector3& normal) {
  btVector3 d = to - from;
  // The part of the segment inside all slabs so far. From x -3 to 3 against a half size of 1, it
  // shrinks to 1/3..2/3 and the normal is -x.
  float enter = 0, leave = 1;
  int axis = -1;
  float sign = 0;
  for (int k = 0; k < 3; ++k) {
    // Parallel to these two faces: dividing would blow up, and the axis either rules the box out
    // or sets no bound.
    if (std::fabs(d[k]) < 1e-12f) {
      if (std::fabs(from[k]) > half[k]) return false;
      continue;
    }
    float t0 = (-half[k] - from[k]) / d[k];
    float t1 = (half[k] - from[k]) / d[k];
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // Strict, so a start exactly on a face (t0 = 0) sets no axis and counts as inside below.
    if (t0 > enter) {
      enter = t0;
      axis = k;
      sign = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // starts inside
  fraction = enter;
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  return true;
}

bool RaySphere(const btVector3& from, const btVector3& to, float radius, float& fraction, btVector3& normal) {
  btVector3 d = to - from;
  float a = d.dot(d);
  // Half the usual linear term, which drops the 4 and the 2 from the formula. From x -3 to 3 with
  // radius 1: a 36, b -18, c 8, disc 36, t = (18 - 6) / 36 = 1/3.
  float b = from.dot(d);
  float c = from.dot(from) - radius * radius;
  if (c <= 0 || a <= 0) return false;  // starts inside, or no ray
  float disc = b * b - a * c;
  if (disc < 0) return false;
  float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  fraction = t;
  // The sphere's centre is the origin here, so the hit point itself gives the normal's direction.
  normal = (from + d * t).normalized();
  return true;
}

}  // namespace

RayQuery::RayQuery(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
                   const btCollisionObject* skipObject)
    : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers), skip(skipObject) {
  // Makes Bullet's own convex test use its GJK cast; testShape copies the flags to the callback it
  // runs that test with.
  m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

// Does the whole test as a side effect and returns false, so that Bullet does not test the object
// again. Compound children go one by one with their index, so each is filtered by its own
// collider.
bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o == skip || !o->getUserPointer()) return false;
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      testShape(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
  } else {
    testShape(o, shape, o->getWorldTransform(), -1);
  }
  return false;  // tested above
}

void RayQuery::testShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& at,
                         int child) const {
  Collider* c = PhysicsWorld::ColliderOf(o, child);
  if (!c || (c->isTrigger() && !hitTriggers) || !InMask(layerMask, c->gameObject().layer())) return;
  int type = shape->getShapeType();
  if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
    // The ray in the shape's space.
    btTransform inverse = at.inverse();
    // Moving the segment by a rigid transform leaves fractions unchanged, so only the normal has
    // to be turned back.
    btVector3 from = inverse * m_rayFromWorld, to = inverse * m_rayToWorld;
    float fraction;
    btVector3 normal;
    bool met = type == BOX_SHAPE_PROXYTYPE
                   ? RayBox(from, to, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction, normal)
                   : RaySphere(from, to, static_cast<const btSphereShape*>(shape)->getRadius(), fraction, normal);
    if (met) keep(o, c, fraction, at.getBasis() * normal);
    return;
  }
  if (nearMeshes)
    for (const NearTriangles& near : *nearMeshes) {
      NearTriangles::Hit h;
      // An entry that is for another shape or cannot answer is passed over; the first that answers
      // settles the shape, even with no hit. If none does, Bullet's test below runs.
      if (!near.of(shape) || !near.raycast(m_rayFromWorld, m_rayToWorld, at, m_flags, h)) continue;
      if (h.found) keep(o, c, h.fraction, h.normal);
      return;
    }
  btCollisionWorld::ClosestRayResultCallback single(m_rayFromWorld, m_rayToWorld);
  single.m_flags = m_flags;
  btTransform rayFrom = btTransform::getIdentity(), rayTo = btTransform::getIdentity();
  rayFrom.setOrigin(m_rayFromWorld);
  rayTo.setOrigin(m_rayToWorld);
  btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(o), shape, at, single);
  if (single.hasHit()) keep(o, c, single.m_closestHitFraction, single.m_hitNormalWorld);
}

void RayQuery::keep(const btCollisionObject* o, Collider* c, float fraction, const btVector3& normal) const {
  RayQuery& r = result();
  // Bullet starts the closest fraction at 1, so a hit exactly at the ray's end is not kept. The
  // collider check stops such a hit from counting as a tie with nothing.
  if (fraction >= m_closestHitFraction) {
    if (fraction == m_closestHitFraction && r.collider) r.tied = true;
    return;
  }
  r.tied = false;
  r.m_closestHitFraction = fraction;
  r.m_collisionObject = o;
  r.m_hitNormalWorld = normal;
  r.m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
  r.collider = c;
}

bool RayQuery::Closest(btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                       bool hitTriggers, RaycastHit* hit) {
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0) return false;
  // An infinite distance would give no finite end point for the segment.
  float length = std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
  if (!(length > 0)) return false;
  RayQuery q(ToBt(origin), ToBt(origin + dir * length), layerMask, hitTriggers, nullptr);
  world.rayTest(q.m_rayFromWorld, q.m_rayToWorld, q);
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
