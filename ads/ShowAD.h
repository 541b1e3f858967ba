#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Asks for the white ad each time its object is switched on.
class ShowAD : public Behaviour {
  CA_COMPONENT(ShowAD)
 public:
  void OnEnable() override;
};

}  // namespace ca
