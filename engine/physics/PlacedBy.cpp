#include "engine/physics/PlacedBy.h"

#include <cstring>

#include "engine/object/Transform.h"

namespace ca {
namespace {

// Bit for bit: the same value with the other sign of zero counts as a change too.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool PlacedBy::same(const Transform& t, const Transform* stop) const {
  if (!recorded_ || stop != stop_) return false;
  size_t i = 0;
  for (const Transform* at = &t; at; at = at->parent(), ++i) {
    if (i == links_.size() || links_[i].transform != at) return false;
    const Link& l = links_[i];
    if (i < placing_ && !(SameBits(l.position, at->localPosition) && SameBits(l.rotation, at->localRotation) &&
                          SameBits(l.scale, at->localScale)))
      return false;
  }
  return i == links_.size();
}

void PlacedBy::record(const Transform& t, const Transform* stop) {
  recorded_ = true;
  stop_ = stop;
  links_.clear();
  placing_ = 0;
  bool below = true;
  for (const Transform* at = &t; at; at = at->parent()) {
    below = below && at != stop;
    links_.push_back({at, at->localPosition, at->localRotation, at->localScale});
    if (below) ++placing_;
  }
}

}  // namespace ca
