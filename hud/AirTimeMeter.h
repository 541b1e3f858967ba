#pragma once
#include "drive/CarExtension.h"

namespace ca {

// Measures a car's airborne time in each of its physics steps and hands the
// score (20 points per airborne second) to the HUD. Every car has one.
class AirTimeMeter final : public CarExtension {
 public:
  static constexpr int Order = 20;  // after the wind push
  static constexpr float Threshold = 0.25f;  // seconds before a stretch counts
  static constexpr float PointsPerSecond = 20.0f;
  static constexpr float MinSpeedKmh = 2.0f;

  float inAirTime = 0;  // accumulated airborne seconds
  bool isInAir = false;  // the current stretch has passed the threshold

  void FixedStep(CarController& car) override;

  // The car is in the air: moving, and its front wheels and rear-left wheel
  // off the ground (the rear-right one is not asked).
  static bool Airborne(const CarController& car);
};

}  // namespace ca
