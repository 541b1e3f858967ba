#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Transform.h"

class btCollisionObject;
class btRigidBody;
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
class BodySync final : private TransformWatcher {
 public:
  BodySync(PhysicsWorld& world, PhysicsRegistry& registry, BodyBuilder& builder);
  ~BodySync();
  BodySync(const BodySync&) = delete;
  BodySync& operator=(const BodySync&) = delete;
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
  // A resting collider's or body's transforms tell the sync of a change (see
  // syncColliders and syncBodies).
  struct Watch {
    Transform* transform = nullptr;  // null: the watch is free
    uint8_t kinds = 0;
    std::vector<uint32_t> dependents;  // registry places of the colliders (and, with kBody, bodies) resting on it
  };
  static constexpr uint32_t kBody = 1u << 31;
  bool rest(uint32_t index, const Collider& c, const Transform* stop);
  bool restBody(uint32_t index, const Rigidbody& rb);
  // The bodies with wheels, in registry order, kept while nothing is built.
  const std::vector<Rigidbody*>& vehicleBodies();
  bool watch(Transform& t, uint32_t dependent, uint8_t kinds);
  void transformChanged(uint32_t watchId) override;
  // Wakes everything when the world was built, a parent changed or the watches grew too long.
  void refreshRest();
  void wakeAll();
  void unwatchAll();

  std::vector<Watch> watches_;
  std::vector<uint32_t> freeWatches_;
  size_t watchedEntries_ = 0;       // colliders listed over all watches
  std::vector<uint8_t> resting_;    // by registry place: rests until woken
  std::vector<uint32_t> unrested_;  // registry places of those that did not come to rest, in order
  std::vector<uint32_t> woken_;     // resting ones a change reached since the last sync
  std::vector<uint32_t> checking_;  // this sync's colliders to check
  // By registry place: the Bullet body of a body asleep with nothing written
  // since its last sync, which the sync passes by while Bullet keeps it asleep.
  std::vector<const btRigidBody*> asleep_;
  std::vector<Rigidbody*> vehicles_;
  uint64_t vehiclesGeneration_ = 0;
  // What the resting colliders were found under: the world's build and the parents' changes.
  uint64_t restGeneration_ = 0;
  uint64_t restParents_ = 0;
};

}  // namespace ca
