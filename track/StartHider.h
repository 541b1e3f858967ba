#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Something in the start area that goes away for the rest of the run once
// the player's car has touched its trigger.
class StartHider : public Behaviour {
  CA_COMPONENT(StartHider)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ca
