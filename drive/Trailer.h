#pragma once
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class BallJoint;

// A trailer: a child object of a car with a Rigidbody (and wheel colliders)
// of its own, held to the car's body at its hitch by a ball joint.
class Trailer final : public Behaviour {
  CA_COMPONENT(Trailer)
 public:
  Vector3 hitch{0, 0.5f, 2.5f};  // the joint, in the trailer's local space

  bool attached() const;
  void Attach();
  void Detach();

  void Start() override;
};

}  // namespace ca
