#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "track/RampController.h"

namespace ca {

// A second trigger of a ramp: starts the ramp's camera on the player's car,
// without switching cars or deciding the run.
class RampTrigger : public Behaviour {
  CA_COMPONENT(RampTrigger)
 public:
  Ref<RampController> ramp;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ca
