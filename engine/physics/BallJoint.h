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

  // What the physics world builds and keeps for this joint.
  struct Physics {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* builtA = nullptr;
    Rigidbody* builtB = nullptr;
    int buildsA = -1, buildsB = -1;  // the bodies' build counts it was made for
  };
  Physics& physics() { return physics_; }
  const Physics& physics() const { return physics_; }

 private:
  Physics physics_;
};

}  // namespace ca
