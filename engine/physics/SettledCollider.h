#pragma once
#include <array>
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/PlacedBy.h"

namespace ca {

class Collider;

// What a collider's step found with nothing to do, copied into one compact
// record: the transforms that place it (each one's local pose, bit for bit,
// and its parents up to the root), its settings, its object's layer and, in a
// body, the body's scale. While all of it reads the same and nothing in the
// world has been built or taken apart since, the step would do nothing again,
// so it skips the collider after a few loads instead of the full check.
class SettledCollider {
 public:
  static constexpr int kMaxChain = 4;  // deeper colliders always take the full check

  // Whether the record still holds under the world's build `generation`.
  bool holds(const Collider& c, uint64_t generation) const;
  // Copies what places `c` below `stop` (null: the world), its settings and
  // `bodyScale` (null without a body); a collider the record cannot hold is forgotten.
  void record(const Collider& c, const Transform* stop, const Vector3* bodyScale, uint64_t generation);
  void forget() { generation_ = 0; }

 private:
  uint64_t generation_ = 0;  // 0: holds nothing
  const int* layerAt_ = nullptr;
  const std::byte* shapeAt_ = nullptr;  // the shape's own fields, in the collider
  const Vector3* bodyScaleAt_ = nullptr;
  int layer_ = 0;
  bool isTrigger_ = false;
  uint8_t shapeWords_ = 0;
  uint8_t links_ = 0;    // transforms from the collider's up to the root
  uint8_t placing_ = 0;  // of which the first ones place it: their poses count
  Vector3 center_;
  float friction_ = 0, bounciness_ = 0;
  std::array<uint32_t, 4> shape_{};
  Vector3 bodyScale_;
  std::array<PlacedBy::Link, kMaxChain> chain_{};
};

}  // namespace ca
