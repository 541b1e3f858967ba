/*
 * Tracks whether a control is being pressed and derives its tint from that and from interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(Selectable)

void Selectable::DeclareSchema(SchemaBuilder<Selectable>& s) {
  s.field("interactable", &Selectable::interactable).field("targetGraphic", &Selectable::targetGraphic);
}

void Selectable::Awake() {
  // A graphic assigned beforehand is kept; the object's own is only the fallback.
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

// Forgets a press cut short by disabling, so the control does not come back looking pressed.
void Selectable::OnDisable() { pressed_ = false; }

Color Selectable::tint() const {
  // Tested before the press, so a control switched off while held fades at once.
  if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (pressed_) return {0.78f, 0.78f, 0.78f, 1};
  return Color::white();
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = acceptsInput(); }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

}  // namespace ca
