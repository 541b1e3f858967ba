#pragma once
#include <vector>

#include "drive/CarController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Brake lights: inside a car, shows its light objects while the car brakes.
// Any brake input above 0 lights them; only exactly 0 puts them out.
class LightsController final : public Behaviour {
  CA_COMPONENT(LightsController)
 public:
  std::vector<Ref<GameObject>> Lights;

  bool isOn() const { return isLightOn_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  void show(bool on);
  Ref<CarController> car_;
  bool isLightOn_ = false;
};

}  // namespace ca
