/*
 * Registers the container component and declares its list of zone transforms as a schema field.
 */
#include "drive/BrakeZonesContainer.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(BrakeZonesContainer)

void BrakeZonesContainer::DeclareSchema(SchemaBuilder<BrakeZonesContainer>& s) {
  s.field("brakeZones", &BrakeZonesContainer::brakeZones);
}

}  // namespace ca
