#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Hides its object a while (game time) after each time it is shown.
class SelfDecativator : public Behaviour {
  CA_COMPONENT(SelfDecativator)
 public:
  float deactiveTime = 10;  // seconds

  void OnEnable() override;
  void Deactive();
};

}  // namespace ca
