#pragma once
#include "drive/AiCarController.h"
#include "vehicles/SkidSource.h"

namespace ca {

// The skid source of a computer-driven opponent: its car's rigid body is
// the one of the opponent's computer driver.
class AiWheelSkidSource final : public SkidSource {
  CA_COMPONENT(AiWheelSkidSource)
 public:
  Ref<AiCarController> carController;

  void FixedUpdate() override { markStandard(); }

 protected:
  Rigidbody* findBody() override;
};

}  // namespace ca
