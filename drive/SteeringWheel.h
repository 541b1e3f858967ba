#pragma once
#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/PointerHandler.h"

namespace ca {

// The on-screen steering wheel: a finger turns it about its centre, up to
// maxAngle either way; let go, it turns back at returnSpeed. Its input is the
// angle as a share of maxAngle, positive to the right.
class SteeringWheel final : public Behaviour, public PointerHandler {
  CA_COMPONENT(SteeringWheel)
 public:
  float maxAngle = 270;     // degrees
  float returnSpeed = 500;  // degrees per second
  float angle = 0;          // degrees, clockwise

  float input() const { return maxAngle > 0 ? angle / maxAngle : 0.0f; }

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent&) override { held_ = false; }

 private:
  float fingerAngle(const PointerEvent& e) const;
  bool held_ = false;
  float lastFinger_ = 0;
};

}  // namespace ca
