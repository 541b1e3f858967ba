#pragma once
#include <vector>

#include "drive/CarController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Brake lights: inside a car, shows its light objects while the car brakes
// or backs up under the brake pedal. Any brake or reverse input above 0
// lights them; only both at exactly 0 put them out.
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
