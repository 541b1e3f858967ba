#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/physics/Collision.h"

class btCollisionDispatcher;

namespace ca {

class Collider;

// Which collider pairs touch, step after step. After a step it compares the
// pairs of the dispatcher's contact manifolds with the previous step's and
// runs the callbacks: OnTriggerEnter/Stay/Exit and OnCollisionEnter, on the
// behaviours of both colliders' objects (and of their bodies' objects), once
// per pair and transition, in a fixed order.
class ContactTracker {
 public:
  void afterStep(btCollisionDispatcher& dispatcher);
  // A collider left the world: its trigger pairs end with an exit, delivered
  // by deliverExits (the caller decides when).
  void colliderRemoved(const Collider& c);
  void deliverExits();
  // Forgets, without callbacks, every pair with an object of the scene.
  void forgetScene(int sceneHandle);
  void clear();

 private:
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Pair {
    uint64_t a = 0, b = 0;  // registration numbers, a < b
    Ref<Collider> ca, cb;
    bool trigger = false;
  };
  struct Found {
    uint64_t a, b;
    Collider *ca, *cb;
    bool trigger;
    int manifold, point;
  };
  struct Event {
    Kind kind;
    Ref<Collider> a, b;
    Collision forA, forB;  // collision enters only (pointers filled at delivery)
  };
  void collect(btCollisionDispatcher& d);
  Event collisionEnter(btCollisionDispatcher& d, size_t begin, size_t end);
  void dispatch(Event& e);

  std::vector<Pair> current_;
  std::vector<Found> found_;
  std::vector<Event> events_;
  std::vector<Event> exits_;
};

}  // namespace ca
