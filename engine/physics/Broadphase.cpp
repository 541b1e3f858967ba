/*
 * Gathers the proxies near a region once, so that rays within it can test that list instead of
 * walking the trees. The offered list must cover the cast, as rayTest does not check it.
 */
#include "engine/physics/Broadphase.h"

#include <LinearMath/btAabbUtil2.h>

namespace ca {
namespace {

struct Gather final : btDbvt::ICollide {
  explicit Gather(std::vector<btDbvtProxy*>& to) : out(to) {}
  void Process(const btDbvtNode* leaf) override { out.push_back(static_cast<btDbvtProxy*>(leaf->data)); }
  std::vector<btDbvtProxy*>& out;
};

}  // namespace

bool Broadphase::Near::holds(const btVector3& from, const btVector3& to, btScalar slack) const {
  // From 0 to 3 with slack 0.5, the region must span -0.5 to 3.5 on that axis.
  for (int k = 0; k < 3; ++k)
    if (std::min(from[k], to[k]) - slack < min[k] || std::max(from[k], to[k]) + slack > max[k]) return false;
  return true;
}

void Broadphase::gatherNear(const btVector3& min, const btVector3& max, Near& out) {
  out.min = min;
  out.max = max;
  out.proxies.clear();
  Gather gather(out.proxies);
  btDbvtVolume box = btDbvtVolume::FromMM(min, max);
  for (btDbvt& tree : m_sets)
    if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, box, stack_, gather);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  if (!offered_) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
    return;
  }
  // The test the walk makes at each leaf; it meets a leaf's parents whenever
  // it meets the leaf, as they bound it.
  for (btDbvtProxy* proxy : offered_->proxies) {
    // Widening the leaf by the cast box lets a plain ray stand for it: a leaf 2..3 and a box
    // -0.5..0.5 give 1.5..3.5.
    btVector3 bounds[2] = {proxy->leaf->volume.Mins() - aabbMax, proxy->leaf->volume.Maxs() - aabbMin};
    btScalar tmin = 1;
    // m_lambda_max is read again for each leaf, so a hit that shortens the ray rules out farther
    // ones.
    if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0, callback.m_lambda_max))
      callback.process(proxy);
  }
}

}  // namespace ca
