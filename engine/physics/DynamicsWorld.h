#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace ca {

// Bullet's world with the per-body work of a step cut for bodies asleep: a
// scene collects wrecks and props that lie still for minutes, and Bullet's
// own step walks every body that is not static, asleep or not.
//
// The start of a step damps each body's velocity and works out where it
// would be without constraints. A body asleep with no velocity is passed by:
// damping leaves a zero as it is, and the pose worked out would only serve
// the body's bounds and its motion state, which Bullet refreshes only for
// bodies awake, and a body woken is worked out afresh before either is read
// (at the start of the next step, or by the integration of the step that
// woke it).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace ca
