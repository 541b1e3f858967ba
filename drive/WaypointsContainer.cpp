#include "drive/WaypointsContainer.h"

#include <bit>

namespace ca {

CA_REGISTER_COMPONENT(WaypointsContainer)

void WaypointsContainer::DeclareSchema(SchemaBuilder<WaypointsContainer>& s) {
  s.field("waypoints", &WaypointsContainer::waypoints);
}

namespace {

void AddBits(std::vector<uint32_t>& key, const void* p) {
  auto v = reinterpret_cast<uintptr_t>(p);
  key.push_back(static_cast<uint32_t>(v));
  key.push_back(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

// One transform's identity and local pose.
void AddPose(std::vector<uint32_t>& key, const Transform& t) {
  AddBits(key, &t);
  for (float f : {t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localRotation.x, t.localRotation.y,
                  t.localRotation.z, t.localRotation.w, t.localScale.x, t.localScale.y, t.localScale.z})
    key.push_back(std::bit_cast<uint32_t>(f));
}

// A transform and every parent up to the root.
void AddChain(std::vector<uint32_t>& key, const Transform& t) {
  for (const Transform* at = &t; at; at = at->parent()) AddPose(key, *at);
  AddBits(key, nullptr);
}

}  // namespace

void WaypointsContainer::placement(std::vector<uint32_t>& key) const {
  key.clear();
  if (waypoints.empty()) {
    AddChain(key, transform());
    for (Transform* child : transform().children()) AddPose(key, *child);
    return;
  }
  for (const Ref<GameObject>& w : waypoints) {
    if (w)
      AddChain(key, w->transform());
    else
      AddBits(key, nullptr);
  }
}

const std::vector<Vector3>& WaypointsContainer::points() const {
  placement(scratch_);
  if (worked_ && scratch_ == placedBy_) return points_;
  std::swap(placedBy_, scratch_);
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
