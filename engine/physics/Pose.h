#pragma once
#include <cstddef>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ca {

class Transform;

// A transform's world placement, computed in one walk up its parents. The same
// hierarchy always gives bit-identical values, so poses compare exactly.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  bool operator==(const Pose&) const = default;
};

Pose WorldPose(const Transform& t);
// Placement of `t` relative to its ancestor `ancestor`, in the ancestor's
// local (unscaled) space; `ancestor` itself gives the identity.
Pose PoseRelativeTo(const Transform& t, const Transform& ancestor);
// A collider's pose in its body, in the body's unscaled axes.
Pose InBody(const Pose& rel, Vector3 bodyScale);
// Tells what changed in the parents above a transform (re-parenting).
size_t ParentChainKey(const Transform& t);

}  // namespace ca
