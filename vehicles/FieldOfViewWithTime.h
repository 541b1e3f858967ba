#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Camera.h"

namespace ca {

// A zoom: each time it is switched on its camera starts at StartFielOfView
// and narrows by 80 degrees a second down to 20.
class FieldOfViewWithTime final : public Behaviour {
  CA_COMPONENT(FieldOfViewWithTime)
 public:
  static constexpr float NarrowingSpeed = 80;  // degrees per second
  static constexpr float Narrowest = 20;       // degrees

  float StartFielOfView = 60;  // degrees
  Ref<Camera> camera;

  float currentFieldOfView() const { return current_; }

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void apply();
  float current_ = 60;
};

}  // namespace ca
