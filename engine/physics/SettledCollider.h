#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PlacedBy.h"

namespace ca {

// What a collider's step found with nothing to do, copied into one compact
// record: the transforms that place it (each one's local pose, bit for bit,
// and its parents up to the root), its settings, its object's layer and, in a
// body, the body's scale. While all of it reads the same and nothing in the
// world has been built or taken apart since, the step would do nothing again,
// so it skips the collider after a few loads instead of the full check.
// The step keeps the records side by side, apart from the colliders, and a
// check compares everything at once rather than stopping at each field.
class SettledCollider {
 public:
  static constexpr int kMaxChain = 4;  // deeper colliders always take the full check

  // Whether the record still holds for `c` under the world's build `generation`.
  bool holds(const Collider& c, uint64_t generation) const {
    // The generation and the collider first: while they hold, every pointer kept here is alive.
    if (generation_ != generation || collider_ != &c) return false;
    const Transform& own = *own_.transform;
    uint64_t diff = DiffBits(c.center, center_) | DiffBits(c.friction, friction_) | DiffBits(c.bounciness, bounciness_) |
                    static_cast<uint64_t>(c.isTrigger != isTrigger_) |
                    static_cast<uint64_t>(c.gameObject().layer != layer_) | static_cast<uint64_t>(own.parent() != ownParent_);
    if (placing_ > 0)
      diff |= DiffBits(own.localPosition, own_.position) | DiffBits(own.localRotation, own_.rotation) |
              DiffBits(own.localScale, own_.scale);
    for (int i = 0; i < shapeWords_; ++i) diff |= WordAt(shapeAt_ + i * sizeof(uint32_t)) ^ shape_[i];
    if (bodyScaleAt_) diff |= DiffBits(*bodyScaleAt_, bodyScale_);
    return diff == 0 && (links_ == 1 || parentsHold());
  }
  // Copies what places `c` below `stop` (null: the world), its settings and
  // `bodyScale` (null without a body); a collider the record cannot hold is forgotten.
  void record(const Collider& c, const Transform* stop, const Vector3* bodyScale, uint64_t generation);
  void forget() { generation_ = 0; }
  // Asks the processor for what a check under `generation` will read at the
  // collider, its object and its transform, so that several checks' loads
  // are under way at once instead of one after another.
  void prefetch(uint64_t generation) const {
    if (generation_ != generation) return;
    __builtin_prefetch(&collider_->isTrigger);
    __builtin_prefetch(&collider_->bounciness);
    __builtin_prefetch(&own_.transform->localPosition);
    __builtin_prefetch(&own_.transform->localScale + 1);  // the parent follows the pose
    __builtin_prefetch(shapeAt_);
    __builtin_prefetch(layerAt_);
  }

 private:
  // Not zero when `a` and `b` differ bit for bit: the other sign of zero counts as a change.
  template <class T>
  static uint64_t DiffBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
    const auto* pa = reinterpret_cast<const std::byte*>(&a);
    const auto* pb = reinterpret_cast<const std::byte*>(&b);
    uint64_t diff = 0;
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= sizeof(T); i += sizeof(uint64_t)) {
      uint64_t x, y;
      std::memcpy(&x, pa + i, sizeof x);
      std::memcpy(&y, pb + i, sizeof y);
      diff |= x ^ y;
    }
    if constexpr (sizeof(T) % sizeof(uint64_t) != 0) diff |= WordAt(pa + i) ^ WordAt(pb + i);
    return diff;
  }
  static uint32_t WordAt(const std::byte* at) {
    uint32_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  }
  // The links above the collider's own transform, for a collider that has parents.
  bool parentsHold() const;

  // In the order a check reads them.
  uint64_t generation_ = 0;  // 0: holds nothing
  const Collider* collider_ = nullptr;
  PlacedBy::Link own_{};  // the collider's own transform, which a component keeps for life
  const Transform* ownParent_ = nullptr;
  const int* layerAt_ = nullptr;
  Vector3 center_;
  float friction_ = 0, bounciness_ = 0;
  int layer_ = 0;
  bool isTrigger_ = false;
  uint8_t shapeWords_ = 0;
  uint8_t links_ = 0;    // transforms from the collider's up to the root
  uint8_t placing_ = 0;  // of which the first ones place it: their poses count
  const std::byte* shapeAt_ = nullptr;  // the shape's own fields, in the collider
  std::array<uint32_t, 4> shape_{};
  const Vector3* bodyScaleAt_ = nullptr;
  Vector3 bodyScale_;
  std::vector<PlacedBy::Link> parents_;  // from the own transform's parent up to the root
};

}  // namespace ca
