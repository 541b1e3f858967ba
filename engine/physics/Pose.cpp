/*
 * Folds a transform's local pose with those of its parents, up to the root or a given ancestor,
 * and hashes the parent pointers so that a changed chain can be noticed.
 */
#include "engine/physics/Pose.h"

#include <functional>

#include "engine/object/Transform.h"

namespace ca {
namespace {

// Composes local poses from `t` up to (not including) `stop`.
Pose Compose(const Transform& t, const Transform* stop) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a && a != stop; a = a->parent()) {
    // Scaled, then turned, then moved: with no rotation, a parent at x 10 with scale 2 puts a
    // child's x 3 at 16.
    p.position = a->localPosition() + a->localRotation() * Vector3::Scale(a->localScale(), p.position);
    p.rotation = a->localRotation() * p.rotation;
    p.scale = Vector3::Scale(a->localScale(), p.scale);
  }
  return p;
}

}  // namespace

Pose WorldPose(const Transform& t) { return Compose(t, nullptr); }

Pose PoseRelativeTo(const Transform& t, const Transform& ancestor) {
  // The walk starts at the parent, so it would miss `ancestor` here and return the world pose.
  if (&t == &ancestor) return Pose{};
  return Compose(t, &ancestor);
}

Pose InBody(const Pose& rel, Vector3 bodyScale) {
  return {Vector3::Scale(bodyScale, rel.position), rel.rotation, Vector3::Scale(bodyScale, rel.scale)};
}

size_t ParentChainKey(const Transform& t) {
  size_t key = 0;
  for (const Transform* a = t.parent(); a; a = a->parent())
    key = key * 1000003u ^ std::hash<const void*>{}(a);
  return key;
}

}  // namespace ca
