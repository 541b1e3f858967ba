#pragma once
#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace ca {

class Collider;
class NearTriangles;

// The closest ray hit on a collider whose layer is in the mask, triggers
// included or not, optionally skipping one Bullet object (a car's own body).
// Boxes and spheres are hit exactly: Bullet's general ray test against
// convex shapes misses or is centimetres off on large boxes, which would
// shake every wheel on a box floor. A ray that starts inside a shape does
// not hit that shape.
struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
  RayQuery(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers,
           const btCollisionObject* skip);
  // The closest hit along the ray within maxDistance, as Physics.Raycast reports it.
  static bool Closest(btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      bool hitTriggers, RaycastHit* hit);
  // Bullet offers every object whose bounds the ray crosses; the test is done here.
  bool needsCollision(btBroadphaseProxy* proxy) const override;

  uint32_t layerMask;
  bool hitTriggers;
  const btCollisionObject* skip;
  Collider* collider = nullptr;  // of the closest hit
  // Whether another hit was as close as the closest: the first offered is
  // kept, so which one it is depends on the order objects were offered in.
  bool tied = false;
  // Meshes whose leaves round the ray were gathered beforehand (or none).
  const std::vector<NearTriangles>* nearMeshes = nullptr;

 private:
  void testShape(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& at,
                 int child) const;
  void keep(const btCollisionObject* object, Collider* c, float fraction, const btVector3& normal) const;
  // needsCollision is const in Bullet's interface but gathers the result.
  RayQuery& result() const { return const_cast<RayQuery&>(*this); }
};

}  // namespace ca
