#include "engine/physics/RayQuery.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace ca {
namespace {
bool InMask(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }
}  // namespace

RayQuery::RayQuery(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
                   const btCollisionObject* skipObject)
    : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers), skip(skipObject) {}

bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o == skip) return false;
  if (PhysicsWorld::IsCompound(o)) return true;  // its children are tested one by one
  if (!hitTriggers && (o->getUserIndex() & PhysicsWorld::kTrigger)) return false;
  return InMask(layerMask, o->getUserIndex2());
}

btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
  if (!c || (c->isTrigger && !hitTriggers) || !InMask(layerMask, c->gameObject().layer)) return m_closestHitFraction;
  collider = c;
  return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
}

}  // namespace ca
