#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A closed path for computer drivers: the listed points in order, or, when
// the list is empty, the container's children in order.
class WaypointsContainer final : public Behaviour {
  CA_COMPONENT(WaypointsContainer)
 public:
  std::vector<Ref<GameObject>> waypoints;

  // The points' world positions now.
  std::vector<Vector3> points() const;
};

}  // namespace ca
