/*
 * Registers the component type with a schema that declares no fields.
 */
#include "vehicles/FreeModeVehicleCreater.h"

namespace ca {

CA_REGISTER_COMPONENT(FreeModeVehicleCreater)

void FreeModeVehicleCreater::DeclareSchema(SchemaBuilder<FreeModeVehicleCreater>&) {}

}  // namespace ca
