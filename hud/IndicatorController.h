#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A direction indicator that goes away for players whose saved mode is 1.
class IndicatorController : public Behaviour {
  CA_COMPONENT(IndicatorController)
 public:
  void Start() override;
};

}  // namespace ca
