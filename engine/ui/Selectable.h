#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace ca {

// A control: taps reach it only while it is interactable. Its target graphic
// (by default the graphic on its own object) darkens while pressed and fades
// while not interactable.
class Selectable : public Behaviour, public PointerHandler {
  CA_COMPONENT(Selectable)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;

  // The tint the painter multiplies into the target graphic's colour.
  Color tint() const;
  bool pressed() const { return pressed_; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;

 protected:
  bool acceptsInput() const { return interactable && isLive(); }

 private:
  bool pressed_ = false;
};

}  // namespace ca
