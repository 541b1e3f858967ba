#pragma once
#include <vector>

#include "engine/physics/SettledCollider.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace ca {

class BodyBuilder;
class Collider;
class PhysicsWorld;
class Rigidbody;
struct PhysicsRegistry;

// Carries poses and settings between the objects and the Bullet world around
// a step: in, teleports, kinematic targets, moved static colliders, changed
// mass, gravity and drag, and the wheels' push; out, the moving bodies' poses
// and the wheels' contacts.
class BodySync {
 public:
  BodySync(PhysicsWorld& world, PhysicsRegistry& registry, BodyBuilder& builder);
  void syncIn(float dt);
  void syncOut();

 private:
  void syncBodies(float dt);
  void syncColliders();
  // Each says whether it found nothing to do: the collider has settled.
  bool updateStandalone(Collider& c, bool placedAsBefore);
  bool updateChild(Collider& c, bool placedAsBefore);
  // Gives `o` the object's layer when it changed; `built` is the one it has.
  void refreshLayer(btCollisionObject& o, int& built, int layer);
  void recoverNonFinite(Rigidbody& rb);
  btDiscreteDynamicsWorld& bullet();

  PhysicsWorld& world_;
  PhysicsRegistry& registry_;
  BodyBuilder& builder_;
  // The colliders' settled records, in the registry's order: the step's
  // shortcut past a collider nothing has touched.
  std::vector<SettledCollider> settled_;
};

}  // namespace ca
