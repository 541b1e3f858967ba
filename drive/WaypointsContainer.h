#pragma once
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/PlacedBy.h"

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
  bool placedAsBefore() const;
  void recordPlacement() const;

  mutable std::vector<Vector3> points_;
  mutable bool worked_ = false;
  // What the points were worked out from: the container's placement and each
  // child with its local position, or each listed point (null once gone)
  // with its placement.
  mutable PlacedBy container_;
  mutable std::vector<std::pair<const Transform*, Vector3>> children_;
  mutable std::vector<const GameObject*> listed_;
  mutable std::vector<PlacedBy> listedPlacedBy_;
};

}  // namespace ca
