#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"

namespace ca {

// What places a transform relative to an ancestor (or the world): the
// transform and each parent below that ancestor with their local poses, bit
// for bit, and which objects its parents are all the way up. Behaviours
// write local poses straight into their transforms, so a pose worked out
// from them is kept by comparing this in place rather than by flags.
class PlacedBy {
 public:
  // One transform of a chain and its local pose.
  struct Link {
    const Transform* transform;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    static Link Of(const Transform& t) { return {&t, t.localPosition(), t.localRotation(), t.localScale()}; }
    // Bit for bit: the same value with the other sign of zero counts as a change too.
    bool samePose(const Transform& t) const {
      return std::memcmp(&position, &t.localPosition(), sizeof position) == 0 &&
             std::memcmp(&rotation, &t.localRotation(), sizeof rotation) == 0 &&
             std::memcmp(&scale, &t.localScale(), sizeof scale) == 0;
    }
  };
  // Whether `t` is placed below `stop` (null: the world) exactly as recorded
  // and has the same parents.
  bool same(const Transform& t, const Transform* stop) const;
  void record(const Transform& t, const Transform* stop);

 private:
  bool recorded_ = false;
  const Transform* stop_ = nullptr;
  size_t placing_ = 0;  // the links below the stop: their poses count
  std::vector<Link> links_;
};

}  // namespace ca
