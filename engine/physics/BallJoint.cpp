/*
 * Declares the joint's settings and enrols it with the physics world while it is enabled;
 * BodyBuilder makes the constraint.
 */
#include "engine/physics/BallJoint.h"

#include "engine/object/GameObject.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ca {

CA_REGISTER_COMPONENT(BallJoint)

void BallJoint::DeclareSchema(SchemaBuilder<BallJoint>& s) {
  s.field("connectedBody", &BallJoint::connectedBody).field("anchor", &BallJoint::anchor);
}

BallJoint::BallJoint() = default;
// Defined here, where btTypedConstraint is a complete type, which the unique_ptr needs to delete
// it.
BallJoint::~BallJoint() = default;

void BallJoint::OnEnable() { PhysicsWorld::Get().add(*this); }

void BallJoint::OnDisable() { PhysicsWorld::Get().remove(*this); }

}  // namespace ca
