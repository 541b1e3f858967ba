#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ca {

// An on/off control. A tap flips it; every change of its state (by a tap or
// by code) calls `onValueChanged` with the new state ("true"/"false"). Its
// `graphic` (the check mark) shows while it is on.
class Toggle : public Selectable {
  CA_COMPONENT(Toggle)
 public:
  Ref<Graphic> graphic;
  std::vector<UiEvent> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  void showGraphic();
  bool isOn_ = true;
};

}  // namespace ca
