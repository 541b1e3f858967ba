#pragma once
#include "vehicles/SkidSource.h"

namespace ca {

// A test source: marks under its wheel every physics step at full slip, in
// one trail that never ends, and logs each point.
class CustomSkidMarks final : public SkidSource {
  CA_COMPONENT(CustomSkidMarks)
 public:
  void FixedUpdate() override;

 protected:
  Rigidbody* findBody() override { return nullptr; }
};

}  // namespace ca
