#pragma once
#include <cstdint>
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

  // The points' world positions now. A path stands still in a race, so they
  // are worked out again only when something that places them has changed:
  // the points themselves, their parents' poses or which objects they are.
  const std::vector<Vector3>& points() const;

 private:
  class Placement;
  void place(Placement& key) const;
  mutable std::vector<Vector3> points_;
  mutable std::vector<uint32_t> placedBy_;  // what the points were worked out from
  mutable bool worked_ = false;
};

}  // namespace ca
