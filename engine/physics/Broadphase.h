#pragma once
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace ca {

// Bullet's tree broadphase, whose ray test can be handed the proxies round a
// place beforehand. A car's wheels cast their rays every step from about the
// same place: the proxies round the car are gathered once a step, and each
// ray then tests their bounds exactly as the walk down both trees would,
// instead of walking them from the top again.
class Broadphase final : public btDbvtBroadphase {
 public:
  // The proxies whose bounds touch a box, in either tree.
  struct Near {
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    std::vector<btDbvtProxy*> proxies;
    // Whether a ray from..to stays inside the box, `slack` from its sides.
    bool holds(const btVector3& from, const btVector3& to, btScalar slack) const;
  };
  void gatherNear(const btVector3& min, const btVector3& max, Near& out);
  // While set, a ray test is offered only those proxies of `near` whose
  // bounds the ray meets. For a ray that `near` holds these are all those
  // the tree walk offers, in another order: a caller that keeps the first
  // of two hits at the same distance must ask the walk again on a tie.
  void offerOnly(const Near* near) { offered_ = near; }

  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;

 private:
  const Near* offered_ = nullptr;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace ca
