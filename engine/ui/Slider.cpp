/*
 * Keeps a number within its limits and moves the fill and handle to match. Pointer presses and
 * drags become values in setFromPointer and go through setValue, which stores, places the parts
 * and then notifies. SetValueWithoutNotify does the same without the events.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(Slider)

void Slider::DeclareSchema(SchemaBuilder<Slider>& s) {
  s.inherit<Selectable>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("setValue", &Slider::setValue);
}

float Slider::clamp(float v) const {
  // The limits may be given in reverse, but std::clamp needs them in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // A NaN would pass through std::clamp, since every comparison with it is false.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Reversed limits still work: from 10 to 0, a value of 7
  // gives -3 / -10 = 0.3.
  return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Awake() {
  Selectable::Awake();
  // The loaded value has not passed through setValue, so it is brought into range here, without
  // notifying.
  value_ = clamp(value_);
  placeParts();
}

void Slider::placeParts() {
  float f = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    // Only the horizontal anchors are driven; the vertical ones, the offsets and sizeDelta remain
    // as the scene set them.
    fill->anchorMin.x = 0;
    fill->anchorMax.x = f;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin.x = f;
    handle->anchorMax.x = f;
  }
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = clamp(v);
  placeParts();
}

void Slider::setValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping and rounding, so dragging on past an end does not notify again.
  if (value_ == before) return;
  // A copy, because an operation may change the slider's own list while it is being walked.
  auto events = onValueChanged;
  char text[32];
  // Six significant digits at most: a third is passed on as "0.333333".
  std::snprintf(text, sizeof text, "%g", value_);
  InvokeEvents(events, std::string(text), "slider \"" + gameObject().name + "\"");
}

void Slider::setFromPointer(const PointerEvent& e) {
  if (!acceptsInput() || e.rect.width <= 0) return;
  // A finger at x 150 on a rectangle starting at 100 and 200 wide gives 0.25, which is 2.5 on a
  // slider from 0 to 10.
  float f = std::clamp((e.position.x - e.rect.x) / e.rect.width, 0.0f, 1.0f);
  setValue(minValue + (maxValue - minValue) * f);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  setFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { setFromPointer(e); }

}  // namespace ca
