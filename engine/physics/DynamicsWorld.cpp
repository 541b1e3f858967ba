#include "engine/physics/DynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace ca {
namespace {

// A body whose damping and prediction would change nothing that is read.
bool RestsWithoutMotion(const btRigidBody& body) {
  return body.getActivationState() == ISLAND_SLEEPING && body.getLinearVelocity().isZero() &&
         body.getAngularVelocity().isZero();
}

}  // namespace

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || RestsWithoutMotion(*body)) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

}  // namespace ca
