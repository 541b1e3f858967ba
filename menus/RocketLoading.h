#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A loading picture: placed at its resting depth once it has played, or
// played through its "Rocket Loading" clip the first time it shows.
class RocketLoading : public Behaviour {
  CA_COMPONENT(RocketLoading)
 public:
  bool isLoaded = true;

  void OnEnable() override;
};

}  // namespace ca
