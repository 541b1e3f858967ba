#pragma once
#include <functional>
#include <memory>

namespace ca {

class CarController;
class Collider;

// Game code that runs inside every car, at fixed points of its physics step,
// without the vehicle controller knowing the game. Each car owns one instance
// of every registered extension, so per-car state lives with the car.
class CarExtension {
 public:
  virtual ~CarExtension() = default;
  // At the end of each of the car's physics steps, after it has driven.
  virtual void FixedStep(CarController&) {}
  // A collider of the car entered or left a trigger.
  virtual void TriggerEnter(CarController&, Collider& /*trigger*/) {}
  virtual void TriggerExit(CarController&, Collider& /*trigger*/) {}
};

using CarExtensionFactory = std::function<std::unique_ptr<CarExtension>(CarController&)>;

}  // namespace ca
