/*
 * Fills the record of a settled collider and checks the part of it that lies above the collider's
 * own transform. record copies the transform chain, shape words and settings; holds compares them
 * later and calls parentsHold when there are parents.
 */
#include "engine/physics/SettledCollider.h"

#include <span>

#include "engine/object/Transform.h"

namespace ca {

bool SettledCollider::parentsHold() const {
  const Transform* at = ownParent_;  // the own transform's parent, already compared
  for (size_t i = 0; i < parents_.size(); ++i, at = at->parent()) {
    const PlacedBy::Link& link = parents_[i];
    if (at != link.transform) return false;  // also a chain that got shorter: the recorded one is never null
    // parents_[0] is the chain's second transform, hence the + 1: with placing_ 2 only its pose
    // counts, and those above need only be the same transforms.
    if (static_cast<int>(i) + 1 < placing_ && !link.samePose(*at)) return false;
  }
  // Anything left means the chain grew at the top.
  return at == nullptr;
}

void SettledCollider::record(const Collider& c, const Transform* stop, const Vector3* bodyScale, uint64_t generation) {
  // Forgotten first and given its generation last, so an early return leaves a record that never
  // holds.
  forget();
  std::span<const std::byte> shape;
  if (!c.watchedShape(shape) || shape.size() > shape_.size() * sizeof(uint32_t) || shape.size() % sizeof(uint32_t) != 0)
    return;
  parents_.clear();
  int links = 0, placing = 0;
  bool below = true;
  for (const Transform* at = &c.transform(); at; at = at->parent(), ++links) {
    if (links == kMaxChain) return;
    // `stop` and those above it are recorded but place nothing: own, parent, stop, root gives 4
    // links, 2 placing.
    below = below && at != stop;
    if (links == 0)
      own_ = PlacedBy::Link::Of(*at);
    else
      parents_.push_back(PlacedBy::Link::Of(*at));
    if (below) ++placing;
  }
  links_ = static_cast<uint8_t>(links);
  placing_ = static_cast<uint8_t>(placing);
  ownParent_ = c.transform().parent();
  shapeAt_ = shape.data();
  shapeWords_ = static_cast<uint8_t>(shape.size() / sizeof(uint32_t));
  for (int i = 0; i < shapeWords_; ++i) shape_[i] = WordAt(shapeAt_ + i * sizeof(uint32_t));
  collider_ = &c;
  layer_ = c.gameObject().layer;
  layerAt_ = &c.gameObject().layer;
  isTrigger_ = c.isTrigger;
  center_ = c.center;
  friction_ = c.friction;
  bounciness_ = c.bounciness;
  bodyScaleAt_ = bodyScale;
  if (bodyScale) bodyScale_ = *bodyScale;
  generation_ = generation;
}

}  // namespace ca
