/*
 * Polls the car's brake and reverse inputs each physics step and switches the light objects when
 * the pedal state changes.
 */
#include "vehicles/LightsController.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(LightsController)

void LightsController::DeclareSchema(SchemaBuilder<LightsController>& s) { s.field("Lights", &LightsController::Lights); }

void LightsController::Start() {
  car_ = gameObject().GetComponentInParent<CarController>();
  if (!car_) Log::Error("LightsController on \"" + gameObject().name + "\" is not inside a car; its lights stay off");
  isLightOn_ = false;
  // Called directly because FixedUpdate acts on changes only, and the scene may have the lights
  // switched on.
  show(false);
}

void LightsController::FixedUpdate() {
  if (!car_) return;
  // Backing up lights them too, so whoever is behind sees the car coming.
  float pedal = std::max(car_->brakeInput, car_->reverseInput);
  // The flag keeps a held pedal from activating the objects again at each step.
  if (pedal > 0 && !isLightOn_) {
    isLightOn_ = true;
    show(true);
  } else if (pedal == 0 && isLightOn_) {
    isLightOn_ = false;
    show(false);
  }
}

void LightsController::show(bool on) {
  for (const Ref<GameObject>& light : Lights)
    if (light) light->SetActive(on);
}

}  // namespace ca
