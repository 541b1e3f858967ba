#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace ca {

class BallJoint;
class Broadphase;
class Collider;
class Rigidbody;
class WheelCollider;

// The physics components switched on, in registration order, and whether
// their Bullet side must be built again.
struct PhysicsRegistry {
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Rigidbody*> writeOrder;  // bodies with a Bullet body, parents before children
  std::vector<WheelCollider*> wheels;
  std::vector<BallJoint*> joints;
  uint64_t nextSeq = 1;
  bool structureDirty = false;
  // Counts what was built, taken apart or marked for a rebuild; a collider's
  // settled record holds only under the count it was taken at.
  uint64_t generation = 1;
};

// The Bullet world of the loaded scene, owned by the engine and stepped once
// per fixed step. Components register as they switch on and off; their Bullet
// side is (re)built lazily by the BodyBuilder, before a step or a query.
// Around each step the BodySync carries poses in and out; after it the
// ContactTracker compares contacts and trigger overlaps with the previous
// step's and runs the callbacks.
class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr int LayerCount = 32;

  PhysicsWorld();
  ~PhysicsWorld() override;
  // The running engine's world (made on first use).
  static PhysicsWorld& Get();

  Vector3 gravity() const { return gravity_; }
  void setGravity(Vector3 g);
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool layersCollide(int layer1, int layer2) const;
  // The layers that `layer` collides with, one bit each.
  uint32_t collisionMask(int layer) const { return layer >= 0 && layer < LayerCount ? layerMasks_[layer] : 0; }

  // The closest hit along the ray within maxDistance whose layer is in layerMask.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  bool includesTriggers(QueryTriggerInteraction q) const;

  // --- for the physics components ---
  void add(Collider& c);
  void remove(Collider& c);
  void colliderDestroyed(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  void add(BallJoint& j);
  void remove(BallJoint& j);
  void markDirty(Rigidbody& b);
  // Builds what changed since the last step: attachments, shapes, bodies,
  // vehicles, joints. Asked before every read of a body, mostly with nothing to do.
  void flush() {
    if (freshWorldPending_ || registry_.structureDirty) build();
  }
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  Broadphase& broadphase() { return *broadphase_; }
  // What a Bullet object stands for (kept in its user index).
  enum ObjectFlags { kTrigger = 1, kHasBody = 2, kDynamic = 4, kCompound = 8 };
  // The collider a Bullet object (and compound child) stands for.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  static Rigidbody* BodyOf(const btCollisionObject* object);
  static bool IsCompound(const btCollisionObject* object);
  // Whether the broadphase pairs two objects: layers, and what kind of pair makes contacts.
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

  // --- EngineSystem ---
  int rank() const override { return SystemRank::Physics; }
  void fixedStep(float dt) override;
  void late() override;
  void sceneUnloading(int sceneHandle) override;

 private:
  void build();
  void createBulletWorld();
  void rebuildEverything();

  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<Broadphase> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  Vector3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, LayerCount> layerMasks_;
  PhysicsRegistry registry_;
  BodyBuilder builder_;
  BodySync sync_;
  bool freshWorldPending_ = false;
  ContactTracker contacts_;
};

}  // namespace ca
