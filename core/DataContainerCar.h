#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// One default garage car, set in the scene; the store copies its ten values
// into a PlayerCar when it builds a fresh record.
class DataContainerCar : public Behaviour {
  CA_COMPONENT(DataContainerCar)
 public:
  int ID = 0;
  int UnlockPrice = 0;
  int UpgradePrice = 0;
  int UpgradeLevel = 0;
  float Speed = 0;
  float Acceleration = 0;
  float Control = 0;
  float N2O = 0;
  bool isLocked = false;
  bool isFullyUpgraded = false;
};

}  // namespace ca
