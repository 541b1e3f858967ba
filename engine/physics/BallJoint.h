#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/Rigidbody.h"

class btTypedConstraint;

namespace ca {

class PhysicsWorld;
class Rigidbody;

// Holds the Rigidbody of its object to another body at one point, free to
// turn about it: a tow hitch. The two bodies do not collide with each other.
class BallJoint final : public Component {
  CA_COMPONENT(BallJoint)
 public:
  Ref<Rigidbody> connectedBody;  // null holds the body to a point in the world
  Vector3 anchor;                // in the object's local space

  BallJoint();
  ~BallJoint() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  int buildsA_ = -1, buildsB_ = -1;  // the bodies' build counts it was made for
};

}  // namespace ca
