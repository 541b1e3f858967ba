#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/PointerHandler.h"

namespace ca {

// An on-screen pedal or arrow: while a finger holds it its input rises to 1
// (at `sensitivity` per second); released, the input is 0.
class DrivingButton final : public Behaviour, public PointerHandler {
  CA_COMPONENT(DrivingButton)
 public:
  float sensitivity = 5;  // rise per second of game time
  float input = 0;        // 0..1

  bool pressed() const { return pressed_; }
  void Press();
  void Release();

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent&) override { Press(); }
  void OnPointerUp(const PointerEvent&) override { Release(); }

 private:
  bool pressed_ = false;
};

}  // namespace ca
