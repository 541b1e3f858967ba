/*
 * Binds the ten values of a default garage car to the field names a scene sets them by; each name
 * is spelled like its member, and a member without an entry would keep its initial value.
 */
#include "core/DataContainerCar.h"

namespace ca {

CA_REGISTER_COMPONENT(DataContainerCar)

void DataContainerCar::DeclareSchema(SchemaBuilder<DataContainerCar>& s) {
  s.field("ID", &DataContainerCar::ID)
      .field("UnlockPrice", &DataContainerCar::UnlockPrice)
      .field("UpgradePrice", &DataContainerCar::UpgradePrice)
      .field("UpgradeLevel", &DataContainerCar::UpgradeLevel)
      .field("Speed", &DataContainerCar::Speed)
      .field("Acceleration", &DataContainerCar::Acceleration)
      .field("Control", &DataContainerCar::Control)
      .field("N2O", &DataContainerCar::N2O)
      .field("isLocked", &DataContainerCar::isLocked)
      .field("isFullyUpgraded", &DataContainerCar::isFullyUpgraded);
}

}  // namespace ca
