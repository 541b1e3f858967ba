#pragma once
#include "engine/object/GameObject.h"
#include "vehicles/SkidSource.h"

namespace ca {

// The skid source of any car: on a wheel, its car's rigid body taken from
// the `vehicle` object.
class WheelSkidSource final : public SkidSource {
  CA_COMPONENT(WheelSkidSource)
 public:
  Ref<GameObject> vehicle;

  void FixedUpdate() override { markStandard(); }

 protected:
  Rigidbody* findBody() override;
};

}  // namespace ca
