#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Asks for the black ad when the toggle on its object is switched on;
// switching it off asks for nothing.
class ToggleBlackAD : public Behaviour {
  CA_COMPONENT(ToggleBlackAD)
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnToggleChanged(bool isOn);
};

}  // namespace ca
