/*
 * Adds up a car's airborne time one physics step at a time, shows the running score on the HUD
 * while a jump lasts and saves the final score on landing. The meter is registered as a car
 * extension during static initialisation.
 */
#include "hud/AirTimeMeter.h"

#include <algorithm>
#include <memory>

#include "drive/CarController.h"
#include "drive/CarLookup.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"

namespace ca {

bool AirTimeMeter::Airborne(const CarController& car) {
  if (car.speed <= MinSpeedKmh) return false;
  for (const Ref<WheelCollider>* wheel :
       {&car.FrontLeftWheelCollider, &car.FrontRightWheelCollider, &car.RearLeftWheelCollider})
    if (!*wheel || (*wheel)->isGrounded()) return false;
  return true;
}

void AirTimeMeter::FixedStep(CarController& car) {
  if (!IsPlayersCar(car)) return;  // a rival's jumps are not the player's score
  if (!hasTouchedGround) {
    std::vector<WheelCollider*> wheels = car.wheels();
    hasTouchedGround = std::any_of(wheels.begin(), wheels.end(), [](const WheelCollider* w) { return w->isGrounded(); });
    if (!hasTouchedGround) return;
  }
  HudMenuManager* hud = HudMenuManager::instance.get();
  if (Airborne(car)) {
    // A hop of 0.2 s followed by one of 0.1 s reaches 0.3 s, passes the threshold and shows 0.3 ×
    // 20 = 6 points.
    inAirTime += Time::fixedDeltaTime;
    if (inAirTime > Threshold) {
      isInAir = true;
      if (hud) hud->UpdateAirTimeText(inAirTime * PointsPerSecond);
    }
  } else if (isInAir) {
    isInAir = false;
    if (hud) hud->SaveAirTime(inAirTime * PointsPerSecond);
    inAirTime = 0;
  }
  // Short hops never clear inAirTime: they count toward the next stretch.
}

namespace {
[[maybe_unused]] const bool registered = (CarController::AddExtension(AirTimeMeter::Order, [](CarController&) {
                                            return std::make_unique<AirTimeMeter>();
                                          }),
                                          true);
}  // namespace

}  // namespace ca
