#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Lets the keyboard and a game controller press the Button on its object:
// Return, Space or the controller's A clicks it while it is shown, as a tap
// would.
class SubmitKeys : public Behaviour {
  CA_COMPONENT(SubmitKeys)
 public:
  void Update() override;
};

}  // namespace ca
