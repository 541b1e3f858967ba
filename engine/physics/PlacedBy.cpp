/*
 * Remembers a transform's chain of parents with their local poses, and tells whether a later chain
 * still matches.
 */
#include "engine/physics/PlacedBy.h"

namespace ca {

bool PlacedBy::same(const Transform& t, const Transform* stop) const {
  if (!recorded_ || stop != stop_) return false;
  size_t i = 0;
  for (const Transform* at = &t; at; at = at->parent(), ++i) {
    if (i == links_.size() || links_[i].transform != at) return false;
    if (i < placing_ && !links_[i].samePose(*at)) return false;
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
    links_.push_back(Link::Of(*at));
    // Poses count only below the stop: for child, parent and root with the parent as stop, three
    // links are kept but placing_ is 1.
    if (below) ++placing_;
  }
}

}  // namespace ca
