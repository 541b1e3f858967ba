#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ca {

// A control that calls its `onClick` operations when tapped.
class Button : public Selectable {
  CA_COMPONENT(Button)
 public:
  std::vector<UiEvent> onClick;

  // What a tap does: runs onClick, if the button is interactable and live.
  void Click();
  void OnPointerClick(const PointerEvent&) override { Click(); }
};

}  // namespace ca
