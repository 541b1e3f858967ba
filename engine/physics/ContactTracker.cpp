/*
 * Turns Bullet's contact manifolds into trigger and collision callbacks. After a step, collect
 * lists the touching collider pairs in sorted order, and afterStep merges that list with the
 * previous step's pairs to find what began, lasted or ended. The events are gathered first and
 * dispatched only once the new pairs are in place, because callbacks may switch colliders off or
 * destroy objects. Exits caused by such removals wait in a queue of their own, which deliverExits
 * empties.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ca {
namespace {

// Live behaviours that hear about a collider's contacts: those of its object
// and, when it moves with a body on another object, those of the body's
// object. Which they are is kept with the collider while both objects keep
// their components (the body's object by id, as another may take its
// place), so a contact that lasts costs no type casts.
std::vector<Ref<Behaviour>> ListenersOf(Collider& c) {
  const GameObject& own = c.gameObject();
  const GameObject* body = nullptr;
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &own) body = &rb->gameObject();
  Collider::Physics::Listeners& l = c.physics().listeners;
  ObjectId bodyId = body ? body->id() : ObjectId{};
  uint64_t bodyVersion = body ? body->componentsVersion() : 0;
  if (!l.found || l.objectVersion != own.componentsVersion() || l.body != bodyId || l.bodyVersion != bodyVersion) {
    l.behaviours.clear();
    auto addFrom = [&l](const GameObject& o) {
      // Colliders are behaviours too, but are left out as listeners.
      for (auto& comp : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !dynamic_cast<Collider*>(b)) l.behaviours.push_back(b);
    };
    addFrom(own);
    if (body) addFrom(*body);
    l.found = true;
    l.objectVersion = own.componentsVersion();
    l.body = bodyId;
    l.bodyVersion = bodyVersion;
  }
  // The caller gets its own list of references, since a callback may change components and so
  // rebuild the kept list. Liveness is tested on each call, as it is not part of what the kept
  // list is checked against.
  std::vector<Ref<Behaviour>> out;
  for (Behaviour* b : l.behaviours)
    if (b->isLive()) out.emplace_back(b);
  return out;
}

// Runs one hook on the listeners of self, with other as the argument. An exception derived from
// std::exception is logged and the remaining listeners are still called.
template <class F>
void Tell(const Ref<Collider>& self, const Ref<Collider>& other, const char* hook, F&& call) {
  if (!self || !other) return;
  for (Ref<Behaviour>& r : ListenersOf(*self)) {
    Behaviour* b = r.get();
    Collider* o = other.get();
    // Checked again for each listener, because an earlier one may have destroyed or disabled this
    // listener or destroyed the other collider.
    if (!b || !b->isLive() || !o) continue;
    try {
      call(*b, *o);
    } catch (const std::exception& e) {
      Log::Error(std::string(hook) + " of " + b->typeInfo().name + " on \"" + b->gameObject().name + "\" failed: " + e.what());
    }
  }
}

// A collider without a body counts as standing still. The velocity from before the step is used
// because the solver has already changed the current one.
Vector3 VelocityAt(const Collider& c, Vector3 point) {
  Rigidbody* b = c.attachedRigidbody();
  return b ? b->preStepVelocityAt(point) : Vector3{};
}

}  // namespace

void ContactTracker::collect(btCollisionDispatcher& d) {
  found_.clear();
  int n = d.getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* mf = d.getManifoldByIndexInternal(m);
    int points = mf->getNumContacts();
    // Bullet keeps a manifold while the bounds of two objects overlap, even if the shapes do not
    // touch.
    if (points == 0) continue;
    const btCollisionObject* o0 = mf->getBody0();
    const btCollisionObject* o1 = mf->getBody1();
    // One side without contact response is enough to make the pair a trigger pair.
    bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    bool compound = PhysicsWorld::IsCompound(o0) || PhysicsWorld::IsCompound(o1);
    // In a compound each point may belong to a different child, so the points are resolved to
    // colliders one by one, by their child index.
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = mf->getContactPoint(p);
      Collider* c0 = PhysicsWorld::ColliderOf(o0, pt.m_index0);
      Collider* c1 = PhysicsWorld::ColliderOf(o1, pt.m_index1);
      if (c0 && c1 && c0 != c1) {
        // Ordering by registration number gives a pair the same key whichever way round Bullet
        // holds the two objects.
        if (c0->physics().seq > c1->physics().seq) std::swap(c0, c1);
        found_.push_back({c0->physics().seq, c1->physics().seq, c0, c1, trigger, m, p});
      }
      if (!compound) break;  // two single colliders: one pair per manifold
    }
  }
  // Brings the points of a pair together, even from several manifolds, and puts the pairs in the
  // order afterStep's merge relies on. Manifold and point numbers settle ties, so the contacts of
  // a pair have a definite order.
  std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    if (x.manifold != y.manifold) return x.manifold < y.manifold;
    return x.point < y.point;
  });
}

// Builds both sides' view of a new contact from found_[begin, end), which must hold at least one
// point, all of the same pair.
ContactTracker::Event ContactTracker::collisionEnter(btCollisionDispatcher& d, size_t begin, size_t end) {
  Event e{Kind::CollisionEnter, found_[begin].ca, found_[begin].cb, {}, {}};
  Collider& a = *found_[begin].ca;
  Collider& b = *found_[begin].cb;
  for (size_t i = begin; i < end; ++i) {
    btPersistentManifold* mf = d.getManifoldByIndexInternal(found_[i].manifold);
    const btManifoldPoint& pt = mf->getContactPoint(found_[i].point);
    // collect may have swapped the colliders, so a can be on either side of the manifold. Bullet's
    // normal points from body 1 towards body 0 and is turned round when a is on body 1.
    bool aIsBody0 = PhysicsWorld::ColliderOf(mf->getBody0(), pt.m_index0) == &a;
    // The two surface points differ by the overlap or gap; their midpoint serves both sides.
    Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    Vector3 towardsA = FromBt(aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
    float impulse = pt.getAppliedImpulse();
    e.forA.contacts.push_back({point, towardsA, pt.getDistance()});
    e.forB.contacts.push_back({point, -towardsA, pt.getDistance()});
    e.forA.impulse += towardsA * impulse;
    e.forB.impulse -= towardsA * impulse;
  }
  Vector3 at = e.forA.contacts.front().point;
  // Seen from a, the other side is b. If a moves at 5 along x and b is static, forA gets -5 and
  // forB gets 5.
  Vector3 relative = VelocityAt(b, at) - VelocityAt(a, at);
  e.forA.relativeVelocity = relative;
  e.forB.relativeVelocity = -relative;
  return e;
}

// Merges two lists sorted by (a, b). If (1, 2) and (1, 4) touched before and (1, 4) and (2, 3)
// touch now, (1, 2) has ended, (1, 4) lasts and (2, 3) is new. Solid pairs report only their
// beginning; trigger pairs report all three.
void ContactTracker::afterStep(btCollisionDispatcher& d) {
  collect(d);
  // Takes over the capacity of the last step's list, and keeps the batch local while callbacks
  // run.
  std::vector<Event> events;
  events.swap(events_);
  events.clear();
  std::vector<Pair> next;
  next.reserve(current_.size() + 4);
  size_t old = 0;
  auto key = [](uint64_t a, uint64_t b) { return std::pair(a, b); };
  for (size_t i = 0; i < found_.size();) {
    size_t j = i;
    while (j < found_.size() && found_[j].a == found_[i].a && found_[j].b == found_[i].b) ++j;
    const Found& f = found_[i];
    // Old pairs that sort before the found one were not found in this step, so they have ended.
    while (old < current_.size() && key(current_[old].a, current_[old].b) < key(f.a, f.b)) {
      if (current_[old].trigger) events.push_back({Kind::TriggerExit, current_[old].ca, current_[old].cb, {}, {}});
      ++old;
    }
    bool known = old < current_.size() && current_[old].a == f.a && current_[old].b == f.b;
    if (known) ++old;
    next.push_back({f.a, f.b, f.ca, f.cb, f.trigger});
    if (f.trigger)
      events.push_back({known ? Kind::TriggerStay : Kind::TriggerEnter, f.ca, f.cb, {}, {}});
    else if (!known)
      events.push_back(collisionEnter(d, i, j));
    i = j;
  }
  for (; old < current_.size(); ++old)
    if (current_[old].trigger) events.push_back({Kind::TriggerExit, current_[old].ca, current_[old].cb, {}, {}});
  // Must come before the dispatch: a callback that removes a collider reaches colliderRemoved,
  // which has to look through this step's pairs.
  current_.swap(next);
  for (Event& e : events) dispatch(e);
  events.clear();
  events_.swap(events);
  // Delivers the exits that the callbacks above have queued.
  deliverExits();
}

void ContactTracker::dispatch(Event& e) {
  switch (e.kind) {
    case Kind::TriggerEnter:
      Tell(e.a, e.b, "OnTriggerEnter", [](Behaviour& l, Collider& o) { l.OnTriggerEnter(o); });
      Tell(e.b, e.a, "OnTriggerEnter", [](Behaviour& l, Collider& o) { l.OnTriggerEnter(o); });
      break;
    case Kind::TriggerStay:
      Tell(e.a, e.b, "OnTriggerStay", [](Behaviour& l, Collider& o) { l.OnTriggerStay(o); });
      Tell(e.b, e.a, "OnTriggerStay", [](Behaviour& l, Collider& o) { l.OnTriggerStay(o); });
      break;
    case Kind::TriggerExit:
      Tell(e.a, e.b, "OnTriggerExit", [](Behaviour& l, Collider& o) { l.OnTriggerExit(o); });
      Tell(e.b, e.a, "OnTriggerExit", [](Behaviour& l, Collider& o) { l.OnTriggerExit(o); });
      break;
    case Kind::CollisionEnter: {
      // Filled from the live collider just before each call, so an earlier callback cannot leave
      // stale pointers here.
      auto fill = [](Collision& c, Collider& other) {
        c.collider = &other;
        c.rigidbody = other.attachedRigidbody();
        c.gameObject = &other.gameObject();
        c.transform = &other.transform();
      };
      Tell(e.a, e.b, "OnCollisionEnter", [&](Behaviour& l, Collider& o) {
        fill(e.forA, o);
        l.OnCollisionEnter(e.forA);
      });
      Tell(e.b, e.a, "OnCollisionEnter", [&](Behaviour& l, Collider& o) {
        fill(e.forB, o);
        l.OnCollisionEnter(e.forB);
      });
      break;
    }
  }
}

// Pairs are matched by registration number, so the collider must still have its own when this is
// called. Solid pairs are dropped without an event.
void ContactTracker::colliderRemoved(const Collider& c) {
  auto gone = [&](const Pair& p) { return p.a == c.physics().seq || p.b == c.physics().seq; };
  for (const Pair& p : current_)
    if (p.trigger && gone(p)) exits_.push_back({Kind::TriggerExit, p.ca, p.cb, {}, {}});
  std::erase_if(current_, gone);
}

void ContactTracker::deliverExits() {
  while (!exits_.empty()) {  // an exit callback may switch more colliders off
    // Dispatching may add to exits_, so the batch is moved out before it is walked; the loop ends
    // when a round adds nothing.
    std::vector<Event> batch;
    batch.swap(exits_);
    for (Event& e : batch) dispatch(e);
  }
}

void ContactTracker::forgetScene(int sceneHandle) {
  // A reference whose collider is gone counts as in the scene, so its pairs are dropped as well.
  auto inScene = [sceneHandle](const Ref<Collider>& c) { return !c || c->gameObject().sceneHandle() == sceneHandle; };
  std::erase_if(current_, [&](const Pair& p) { return inScene(p.ca) || inScene(p.cb); });
  std::erase_if(exits_, [&](const Event& e) { return inScene(e.a) || inScene(e.b); });
}

void ContactTracker::clear() {
  current_.clear();
  exits_.clear();
}

}  // namespace ca
