/*
 * Notes the wind area a car enters and adds that area's force to the car's body in each physics
 * step until an exit clears the flag. A static initialiser registers a maker with CarController,
 * which gets a new WindPush from each call.
 */
#include "track/WindPush.h"

#include <memory>

#include "drive/CarController.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ca {

void WindPush::TriggerEnter(CarController&, Collider& trigger) {
  if (WindArea* area = trigger.GetComponent<WindArea>()) {
    zone = area;
    inWindZone = true;
  }
}

void WindPush::TriggerExit(CarController&, Collider& trigger) {
  if (trigger.GetComponent<WindArea>()) inWindZone = false;
}

void WindPush::FixedStep(CarController& car) {
  Rigidbody* body = car.rigid();
  if (!inWindZone || !zone || !body) return;
  // The direction is not normalised, so its length scales the push: (0, 0, 2) with strength 100
  // gives 200 along z.
  body->AddForce(zone->direction * zone->strength, ForceMode::Force);
}

namespace {
[[maybe_unused]] const bool registered = (CarController::AddExtension(WindPush::Order, [](CarController&) {
                                            return std::make_unique<WindPush>();
                                          }),
                                          true);
}  // namespace

}  // namespace ca
