#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ca {

// A value between `minValue` and `maxValue`, set by dragging along the
// slider from left to right. Every change calls `onValueChanged` with the new
// value. `fillRect` stretches from the left to the value; `handleRect` sits at it.
class Slider : public Selectable {
  CA_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<UiEvent> onValueChanged;

  float value() const { return value_; }
  // Clamps to min..max (and rounds with wholeNumbers).
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;

  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  float clamp(float v) const;
  void placeParts();
  void setFromPointer(const PointerEvent& e);
  float value_ = 0;
};

}  // namespace ca
