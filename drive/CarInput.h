#pragma once

namespace ca {

// What a driver asks of a car for one physics step.
struct CarInput {
  float throttle = 0;   // 0..1
  float brake = 0;      // 0..1; at a standstill it drives backwards
  float steer = 0;      // -1 (left) .. 1 (right)
  float handbrake = 0;  // 0..1
  bool boost = false;
};

}  // namespace ca
