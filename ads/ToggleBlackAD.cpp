/*
 * Awake hooks OnToggleChanged to the Toggle on the same object by component and operation name,
 * and OnDestroy takes that hook out again. The operation name must match the one declared in the
 * schema.
 */
#include "ads/ToggleBlackAD.h"

#include <algorithm>

#include "ads/ADManager.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Toggle.h"

namespace ca {

CA_REGISTER_COMPONENT(ToggleBlackAD)

void ToggleBlackAD::DeclareSchema(SchemaBuilder<ToggleBlackAD>& s) {
  s.op("OnToggleChanged", &ToggleBlackAD::OnToggleChanged);
}

void ToggleBlackAD::Awake() {
  if (Toggle* toggle = gameObject().GetComponent<Toggle>())
    toggle->onValueChanged.push_back(UiEvent{&gameObject(), "ToggleBlackAD", "OnToggleChanged", std::nullopt});
}

void ToggleBlackAD::OnDestroy() {
  Toggle* toggle = gameObject().GetComponent<Toggle>();
  if (!toggle) return;
  // Matches both target and component, so listeners of other objects or components stay on the
  // toggle.
  std::erase_if(toggle->onValueChanged, [this](const UiEvent& e) {
    return e.target.get() == &gameObject() && e.component == "ToggleBlackAD";
  });
}

void ToggleBlackAD::OnToggleChanged(bool isOn) {
  if (isOn) ADManager::Instance().ShowBlackAd();
}

}  // namespace ca
