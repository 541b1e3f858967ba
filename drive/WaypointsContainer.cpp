#include "drive/WaypointsContainer.h"

namespace ca {

CA_REGISTER_COMPONENT(WaypointsContainer)

void WaypointsContainer::DeclareSchema(SchemaBuilder<WaypointsContainer>& s) {
  s.field("waypoints", &WaypointsContainer::waypoints);
}

std::vector<Vector3> WaypointsContainer::points() const {
  std::vector<Vector3> out;
  if (waypoints.empty()) {
    for (Transform* child : transform().children()) out.push_back(child->position());
    return out;
  }
  for (const Ref<GameObject>& w : waypoints)
    if (w) out.push_back(w->transform().position());
  return out;
}

}  // namespace ca
