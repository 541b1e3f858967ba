#include "drive/WaypointsContainer.h"

#include <bit>

namespace ca {

CA_REGISTER_COMPONENT(WaypointsContainer)

void WaypointsContainer::DeclareSchema(SchemaBuilder<WaypointsContainer>& s) {
  s.field("waypoints", &WaypointsContainer::waypoints);
}

// What places the points, bit for bit, in a fixed order: either written down
// or compared with what was written down, stopping at the first difference.
class WaypointsContainer::Placement {
 public:
  Placement(std::vector<uint32_t>& record, bool checking) : record_(record), checking_(checking) {
    if (!checking_) record_.clear();
  }
  bool matched() const { return same_ && at_ == record_.size(); }
  bool done() const { return checking_ && !same_; }

  void address(const void* p) {
    auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
    word(static_cast<uint32_t>(v));
    word(static_cast<uint32_t>(v >> 32));
  }
  void vector(Vector3 v) {
    for (float f : {v.x, v.y, v.z}) word(std::bit_cast<uint32_t>(f));
  }
  // A transform and every parent up to the root, each with its whole local pose.
  void chain(const Transform& t) {
    for (const Transform* at = &t; at && !done(); at = at->parent()) {
      address(at);
      vector(at->localPosition);
      for (float f : {at->localRotation.x, at->localRotation.y, at->localRotation.z, at->localRotation.w})
        word(std::bit_cast<uint32_t>(f));
      vector(at->localScale);
    }
    address(nullptr);
  }

 private:
  void word(uint32_t w) {
    if (!checking_) {
      record_.push_back(w);
      return;
    }
    if (!same_) return;
    same_ = at_ < record_.size() && record_[at_] == w;
    ++at_;
  }
  std::vector<uint32_t>& record_;
  bool checking_;
  bool same_ = true;
  size_t at_ = 0;
};

// A child's world position depends on its local position and its parents' poses only.
void WaypointsContainer::place(Placement& key) const {
  if (waypoints.empty()) {
    key.chain(transform());
    for (Transform* child : transform().children()) {
      if (key.done()) return;
      key.address(child);
      key.vector(child->localPosition);
    }
    return;
  }
  for (const Ref<GameObject>& w : waypoints) {
    if (key.done()) return;
    if (w)
      key.chain(w->transform());
    else
      key.address(nullptr);
  }
}

const std::vector<Vector3>& WaypointsContainer::points() const {
  if (worked_) {
    Placement check(placedBy_, true);
    place(check);
    if (check.matched()) return points_;
  }
  Placement record(placedBy_, false);
  place(record);
  worked_ = true;
  points_.clear();
  if (waypoints.empty()) {
    for (Transform* child : transform().children()) points_.push_back(child->position());
    return points_;
  }
  for (const Ref<GameObject>& w : waypoints)
    if (w) points_.push_back(w->transform().position());
  return points_;
}

}  // namespace ca
