/*
 * Caches the path's world positions. points() compares the present placement with the one last
 * recorded and, if anything differs, records it anew and rebuilds the points, so comparing and
 * recording must cover the same data. The cache is mutable behind a const method, and a reference
 * returned earlier shows the new points after a rebuild.
 */
#include "drive/WaypointsContainer.h"

#include <cstring>

namespace ca {

CA_REGISTER_COMPONENT(WaypointsContainer)

void WaypointsContainer::DeclareSchema(SchemaBuilder<WaypointsContainer>& s) {
  s.field("waypoints", &WaypointsContainer::waypoints);
}

// A child's world position depends on its local position and its parents'
// poses only; a listed point's on its own and its parents' poses. Compared
// bit for bit, stopping at the first difference.
bool WaypointsContainer::placedAsBefore() const {
  if (waypoints.empty()) {
    // Entries in listed_ mean the points last came from the list, which has since been emptied.
    if (!listed_.empty() || !container_.same(transform(), nullptr)) return false;
    const std::vector<Transform*>& children = transform().children();
    if (children.size() != children_.size()) return false;
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i] != children_[i].first ||
          std::memcmp(&children[i]->localPosition(), &children_[i].second, sizeof(Vector3)) != 0)
        return false;
    return true;
  }
  if (waypoints.size() != listed_.size()) return false;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    const GameObject* w = waypoints[i].get();
    if (w != listed_[i] || (w && !listedPlacedBy_[i].same(w->transform(), nullptr))) return false;
  }
  return true;
}

void WaypointsContainer::recordPlacement() const {
  children_.clear();
  listed_.clear();
  listedPlacedBy_.clear();
  if (waypoints.empty()) {
    container_.record(transform(), nullptr);
    for (const Transform* child : transform().children()) children_.emplace_back(child, child->localPosition());
    return;
  }
  for (const Ref<GameObject>& w : waypoints) {
    listed_.push_back(w.get());
    // Added for a null entry too, to keep the indices in step with listed_.
    listedPlacedBy_.emplace_back();
    if (w) listedPlacedBy_.back().record(w->transform(), nullptr);
  }
}

const std::vector<Vector3>& WaypointsContainer::points() const {
  // worked_ forces the first build, when there is no record to compare with.
  if (worked_ && placedAsBefore()) return points_;
  recordPlacement();
  worked_ = true;
  points_.clear();
  if (waypoints.empty()) {
    for (Transform* child : transform().children()) points_.push_back(child->position());
    return points_;
  }
  // Entries whose object is gone are skipped, so there can be fewer points than waypoints.
  for (const Ref<GameObject>& w : waypoints)
    if (w) points_.push_back(w->transform().position());
  return points_;
}

}  // namespace ca
