#pragma once
#include "drive/CarInput.h"

namespace ca {

class CarController;

// Whoever drives a car: the player's controls, a computer driver, the
// autopilot. The car asks its driver once per physics step.
class Driver {
 public:
  virtual ~Driver() = default;
  // What the driver asks of `car` for this step.
  virtual CarInput Drive(CarController& car) = 0;
  // Whether the driver drives now; one that does not leaves the car to the next in line.
  virtual bool Drives() const { return true; }

  // The driver of the player's car: a stand-in while one is given and drives
  // (the autopilot), otherwise the player's controls (null without any).
  static Driver* ForPlayer() { return standIn_ && standIn_->Drives() ? standIn_ : controls_; }
  // The player's controls register themselves; a stand-in gives itself and takes itself back.
  static Driver* PlayerControls() { return controls_; }
  static void SetPlayerControls(Driver* controls) { controls_ = controls; }
  static void SetStandIn(Driver* standIn) { standIn_ = standIn; }
  static void ClearStandIn(Driver* standIn) {
    if (standIn_ == standIn) standIn_ = nullptr;
  }

 private:
  static inline Driver* controls_ = nullptr;
  static inline Driver* standIn_ = nullptr;
};

}  // namespace ca
