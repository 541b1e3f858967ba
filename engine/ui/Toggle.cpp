/*
 * Holds an on/off state, keeps the check mark in step with it and notifies when it changes. Taps
 * and code both go through setIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(Toggle)

void Toggle::DeclareSchema(SchemaBuilder<Toggle>& s) {
  s.inherit<Selectable>()
      .field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("setIsOn", &Toggle::setIsOn);
}

void Toggle::Awake() {
  Selectable::Awake();
  // The loaded state has not passed through a setter, so the mark is matched to it here.
  showGraphic();
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->setHiddenByControl(!isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::setIsOn(bool on) {
  // Setting the present state again stops here, which also ends a loop of two toggles setting each
  // other.
  if (on == isOn_) return;
  // The state changes before the events run, so an operation that reads isOn sees the new value.
  SetIsOnWithoutNotify(on);
  auto events = onValueChanged;
  InvokeEvents(events, on ? "true" : "false", "toggle \"" + gameObject().name + "\"");
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (acceptsInput()) setIsOn(!isOn_);
}

}  // namespace ca
