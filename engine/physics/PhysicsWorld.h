#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace ca {

class BallJoint;
class Collider;
class Rigidbody;
class WheelCollider;

// The Bullet world of the loaded scene, owned by the engine and stepped once
// per fixed step. Components register as they switch on and off; their Bullet
// objects are (re)built lazily, before a step or a query. After each step the
// moving bodies' transforms are written, contacts and trigger overlaps are
// compared with the previous step's, and the callbacks run.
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
  // Builds what changed since the last step: attachments, shapes, bodies, vehicles, joints.
  void flush();
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  // What a Bullet object stands for (kept in its user index).
  enum ObjectFlags { kTrigger = 1, kHasBody = 2, kDynamic = 4, kCompound = 8 };
  // The collider a Bullet object (and compound child) stands for.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  static Rigidbody* BodyOf(const btCollisionObject* object);
  static bool IsCompound(const btCollisionObject* object);
  // Whether the broadphase pairs two objects: layers, and what kind of pair makes contacts.
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

  // --- EngineSystem ---
  void fixedStep(float dt) override;
  void render() override;
  void sceneUnloading(int sceneHandle) override;

 private:
  void createBulletWorld();
  void rebuildEverything();
  void attach(Collider& c);
  void detach(Collider& c);
  void buildStandalone(Collider& c);
  void build(Rigidbody& b);
  void buildJoint(BallJoint& j);
  void syncIn(float dt);
  void syncOut();
  void recoverNonFinite(Rigidbody& rb);
  void refreshLayer(btCollisionObject& o, int layer);
  void removeFromBullet(Rigidbody& b);
  void updateStandalone(Collider& c, std::vector<double>& key);
  void updateChild(Collider& c, std::vector<double>& key);

  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  Vector3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, LayerCount> layerMasks_;
  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;    // registration order
  std::vector<Rigidbody*> writeOrder_;  // parents before children
  std::vector<WheelCollider*> wheels_;
  std::vector<BallJoint*> joints_;
  uint64_t nextSeq_ = 1;
  bool structureDirty_ = false;
  bool freshWorldPending_ = false;
  ContactTracker contacts_;
};

}  // namespace ca
