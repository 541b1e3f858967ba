#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"

namespace ca {

// Groups a course's brake zones, for the people who lay the course out.
class BrakeZonesContainer final : public Behaviour {
  CA_COMPONENT(BrakeZonesContainer)
 public:
  std::vector<Ref<Transform>> brakeZones;
};

}  // namespace ca
