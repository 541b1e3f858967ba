#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// What the three ad buttons share: a listener on the button of their object,
// added when they are created and removed when they are destroyed, that
// calls their OnClick.
class AdButton : public Behaviour {
  CA_COMPONENT(AdButton)
 public:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnClick() {}
};

}  // namespace ca
