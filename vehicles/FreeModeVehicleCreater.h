#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Marks the free-driving area's car place in its scene; it has no settings
// and does nothing itself.
class FreeModeVehicleCreater final : public Behaviour {
  CA_COMPONENT(FreeModeVehicleCreater)
};

}  // namespace ca
