#pragma once
#include <cstdint>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace ca {

class Collider;

// The closest ray hit on a collider whose layer is in the mask, triggers
// included or not, optionally skipping one Bullet object (a car's own body).
struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
  RayQuery(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers,
           const btCollisionObject* skip);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  uint32_t layerMask;
  bool hitTriggers;
  const btCollisionObject* skip;
  Collider* collider = nullptr;  // of the closest hit
};

}  // namespace ca
