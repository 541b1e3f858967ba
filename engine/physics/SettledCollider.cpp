#include "engine/physics/SettledCollider.h"

#include <cstring>
#include <span>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"

namespace ca {
namespace {

// Bit for bit, as the full check compares poses: the other sign of zero counts as a change.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

uint32_t WordAt(const std::byte* at) {
  uint32_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

}  // namespace

bool SettledCollider::holds(const Collider& c, uint64_t generation) const {
  // The generation first: while it holds, every pointer kept here is alive.
  if (generation_ != generation || *layerAt_ != layer_ || c.isTrigger != isTrigger_ || !SameBits(c.center, center_) ||
      !SameBits(c.friction, friction_) || !SameBits(c.bounciness, bounciness_))
    return false;
  for (int i = 0; i < shapeWords_; ++i)
    if (WordAt(shapeAt_ + i * sizeof(uint32_t)) != shape_[i]) return false;
  if (bodyScaleAt_ && !SameBits(*bodyScaleAt_, bodyScale_)) return false;
  // The first link is the collider's own transform, which a component keeps for life.
  const Transform* at = chain_[0].transform;
  for (int i = 0; i < links_; ++i, at = at->parent()) {
    if (at != chain_[i].transform) return false;  // also a chain that got shorter: the recorded one is never null
    if (i < placing_ && !chain_[i].samePose(*at)) return false;
  }
  return at == nullptr;
}

void SettledCollider::record(const Collider& c, const Transform* stop, const Vector3* bodyScale, uint64_t generation) {
  forget();
  std::span<const std::byte> shape;
  if (!c.watchedShape(shape) || shape.size() > shape_.size() * sizeof(uint32_t) || shape.size() % sizeof(uint32_t) != 0)
    return;
  int links = 0, placing = 0;
  bool below = true;
  for (const Transform* at = &c.transform(); at; at = at->parent(), ++links) {
    if (links == kMaxChain) return;
    below = below && at != stop;
    chain_[links] = PlacedBy::Link::Of(*at);
    if (below) ++placing;
  }
  links_ = static_cast<uint8_t>(links);
  placing_ = static_cast<uint8_t>(placing);
  shapeAt_ = shape.data();
  shapeWords_ = static_cast<uint8_t>(shape.size() / sizeof(uint32_t));
  for (int i = 0; i < shapeWords_; ++i) shape_[i] = WordAt(shapeAt_ + i * sizeof(uint32_t));
  layerAt_ = &c.gameObject().layer;
  layer_ = *layerAt_;
  isTrigger_ = c.isTrigger;
  center_ = c.center;
  friction_ = c.friction;
  bounciness_ = c.bounciness;
  bodyScaleAt_ = bodyScale;
  if (bodyScale) bodyScale_ = *bodyScale;
  generation_ = generation;
}

}  // namespace ca
