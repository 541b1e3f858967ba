#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// One default environment, set in the scene; copied into a PlayerEnvironment
// when the store builds a fresh record.
class PlayerEnvironmentDefaultData : public Behaviour {
  CA_COMPONENT(PlayerEnvironmentDefaultData)
 public:
  int ID = 0;
  int UnlockPrice = 0;
  bool isLocked = false;
};

}  // namespace ca
