/*
 * Registers the brake zone component and declares its target speed as a schema field.
 */
#include "drive/BrakeZone.h"

namespace ca {

CA_REGISTER_COMPONENT(BrakeZone)

void BrakeZone::DeclareSchema(SchemaBuilder<BrakeZone>& s) { s.field("targetSpeed", &BrakeZone::targetSpeed); }

}  // namespace ca
