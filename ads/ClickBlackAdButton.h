#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A tap's black ad: its OnClick is bound to the tap.
class ClickBlackAdButton : public Behaviour {
  CA_COMPONENT(ClickBlackAdButton)
 public:
  void OnClick();
};

}  // namespace ca
