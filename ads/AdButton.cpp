/*
 * Connects an ad button to the Button on its own object. Awake adds a listener made of the object,
 * the component's type name and the operation OnClick; OnDestroy erases by the same three values,
 * so both must change together. Derived classes override OnClick.
 */
#include "ads/AdButton.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"

namespace ca {

CA_REGISTER_COMPONENT(AdButton)

void AdButton::DeclareSchema(SchemaBuilder<AdButton>& s) { s.op("OnClick", &AdButton::OnClick); }

namespace {
// Compares all three values, so other listeners on the same button stay.
bool IsListener(const UiEvent& e, const AdButton& self) {
  return e.target.get() == &self.gameObject() && e.component == self.typeInfo().name && e.operation == "OnClick";
}
}  // namespace

void AdButton::Awake() {
  if (Button* button = gameObject().GetComponent<Button>())
    button->onClick.push_back(UiEvent{&gameObject(), typeInfo().name, "OnClick", std::nullopt});
}

void AdButton::OnDestroy() {
  Button* button = gameObject().GetComponent<Button>();
  if (!button) return;
  std::erase_if(button->onClick, [this](const UiEvent& e) { return IsListener(e, *this); });
}

}  // namespace ca
