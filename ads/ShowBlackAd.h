#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Asks for the black ad each time its object is switched on.
class ShowBlackAd : public Behaviour {
  CA_COMPONENT(ShowBlackAd)
 public:
  void OnEnable() override;
};

}  // namespace ca
