#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A button's white ad: its ShowWhiteAd is bound to the button.
class ShowAdSrc : public Behaviour {
  CA_COMPONENT(ShowAdSrc)
 public:
  void ShowWhiteAd();
};

}  // namespace ca
