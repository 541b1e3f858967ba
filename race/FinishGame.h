#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A finish trigger: any car reaching it ends the run; the result screen
// follows 4 seconds later.
class FinishGame : public Behaviour {
  CA_COMPONENT(FinishGame)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ca
