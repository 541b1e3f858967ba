#pragma once
#include "drive/CarExtension.h"
#include "engine/object/Ref.h"
#include "track/WindArea.h"

namespace ca {

// A car's memory of the wind zone it is in, and the push it gets there in
// each of its physics steps. Leaving any wind zone ends the push.
class WindPush final : public CarExtension {
 public:
  static constexpr int Order = 10;  // before the air time

  Ref<WindArea> zone;
  bool inWindZone = false;

  void FixedStep(CarController& car) override;
  void TriggerEnter(CarController& car, Collider& trigger) override;
  void TriggerExit(CarController& car, Collider& trigger) override;
};

}  // namespace ca
