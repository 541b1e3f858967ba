#pragma once
#include "drive/CarExtension.h"

namespace ca {

// Measures the player's car's airborne time in each of its physics steps and
// hands the score (20 points per airborne second) to the HUD. Every car has
// one; only the one of the car the player drives counts, and only once the
// car has first touched the ground, so the fall onto the road at a start is
// no jump.
class AirTimeMeter final : public CarExtension {
 public:
  static constexpr int Order = 20;  // after the wind push
  static constexpr float Threshold = 0.25f;  // seconds before a stretch counts
  static constexpr float PointsPerSecond = 20.0f;
  static constexpr float MinSpeedKmh = 2.0f;

  float inAirTime = 0;  // accumulated airborne seconds
  bool isInAir = false;  // the current stretch has passed the threshold
  bool hasTouchedGround = false;  // a wheel has touched the ground since the car woke

  void FixedStep(CarController& car) override;

  // The car is in the air: moving, and its front wheels and rear-left wheel
  // off the ground (the rear-right one is not asked).
  static bool Airborne(const CarController& car);
};

}  // namespace ca
