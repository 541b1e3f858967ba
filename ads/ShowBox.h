#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Asks for the ad box each time its object is switched on.
class ShowBox : public Behaviour {
  CA_COMPONENT(ShowBox)
 public:
  void OnEnable() override;
};

}  // namespace ca
