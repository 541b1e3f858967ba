/*
 * Owns the game objects and moves their components through the lifecycle. A component is numbered
 * if it is a behaviour, woken and enabled by reconcile, queued for Start, and from then on called
 * from the per-hook running lists. Destruction is requested first and carried out in
 * flushDestroys, which runs the closing hooks before memory is freed. Hooks can re-enter the store
 * at almost any point, so flags are set before a hook runs, and loops work on copies, weak Refs or
 * indexes.
 */
#include "engine/object/ObjectStore.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"
#include "engine/base/Systems.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {
namespace {

// A hook that throws must not take the frame down: log it and go on.
template <class F>
void guarded(const Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    // The message reads the component after the hook has thrown, so the component must outlive its
    // own hook.
    Log::Error(std::string(hook) + " of " + c.typeInfo().name + " on \"" + c.gameObject().name + "\" failed: " + e.what());
  }
}

// Parents come before their children. The list holds Refs, so an object deleted by a hook midway
// reads as null.
void preorder(GameObject& top, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&top);
  for (Transform* c : top.transform().children()) preorder(c->gameObject(), out);
}

}  // namespace

ObjectStore::ObjectStore(Systems& systems) : systems_(systems) {
  assert(!current_ && "only one object store at a time");
  current_ = this;
}

ObjectStore::~ObjectStore() {
  tearDown();
  current_ = nullptr;
}

ObjectStore& ObjectStore::get() {
  assert(current_ && "no engine");
  return *current_;
}

void ObjectStore::destroyAll() {
  // A copy, since deleting a root erases it from roots_. The partition puts handle 0 last and
  // keeps the order otherwise: handles 0, 1, 0, 2 become 1, 2, 0, 0.
  std::vector<GameObject*> roots = roots_;
  std::stable_partition(roots.begin(), roots.end(), [](GameObject* o) { return o->sceneHandle() != 0; });
  for (GameObject* r : roots) destroyNow(*r);
}

void ObjectStore::tearDown() {
  // From here on reconcile returns at once, so no lifecycle hook starts from it while the objects
  // go. The running lists hold raw pointers and are emptied before their behaviours are freed.
  tearingDown_ = true;
  coroutines_.clear();
  invocations_.clear();
  for (std::vector<Running>& list : running_) list.clear();
  objects_.clear();
}

// Calls one per-frame hook on every live behaviour that has started, in
// creation order; behaviours made meanwhile wait for the next pass. A hook
// may switch behaviours on and off: one switched on further down the list
// is called in this pass, as it would be had it never been off. A behaviour
// whose hook turns out to be the empty default leaves that hook's list, and
// its kind of behaviour does not join it again.
template <class Call>
void ObjectStore::callStarted(const char* name, Hook hook, Call call) {
  std::vector<Running>& list = running_[hook];
  const uint64_t end = nextOrder_;
  uint64_t moves = runningMoves_;
  for (size_t i = 0; i < list.size() && list[i].order < end;) {
    Behaviour* b = list[i].behaviour;
    const uint64_t done = list[i].order;
    if (b) {
      b->noHook_ = false;
      guarded(*b, name, [&] { call(*b); });
      // A default hook changes nothing, so its entry is where it was; an
      // override may have moved the list or ended the behaviour: not read then.
      if (moves == runningMoves_ && list[i].behaviour == b && b->noHook_) {
        // Nulled, not erased, so the indexes of this pass stay valid; compactRunning removes the
        // entry later.
        list[i].behaviour = nullptr;
        defaultHooks_[typeid(*b)] |= 1 << hook;
      }
    }
    if (moves == runningMoves_) {
      ++i;
      continue;
    }
    moves = runningMoves_;  // entries moved: find the place again by number
    // With orders 3, 7, 9 and 7 just called, inserting 5 shifts 9 to index 3. Searching for the
    // first order above 7 lands there, so nothing is called twice or skipped.
    auto next = std::upper_bound(list.begin(), list.end(), done,
                                 [](uint64_t order, const Running& r) { return order < r.order; });
    i = static_cast<size_t>(next - list.begin());
  }
}

void ObjectStore::startRunning(Behaviour& b) {
  // Reconcile calls this on every enable, but a behaviour that has not started is turned away here
  // and joins from runPendingStarts.
  if (b.running_ || !b.started_ || !b.isLive() || b.order_ == UINT64_MAX) return;
  b.running_ = true;
  auto known = defaultHooks_.find(typeid(b));
  const uint8_t defaults = known == defaultHooks_.end() ? 0 : known->second;
  for (int hook = 0; hook < kHooks; ++hook) {
    if (defaults & (1 << hook)) continue;
    std::vector<Running>& list = running_[hook];
    auto at = std::lower_bound(list.begin(), list.end(), b.order_,
                               [](const Running& r, uint64_t order) { return r.order < order; });
    // Switched off and on again before a compaction, the behaviour finds its nulled entry. Nothing
    // moves, so runningMoves_ stays as it is.
    if (at != list.end() && at->order == b.order_) {
      at->behaviour = &b;  // back under its old number
      continue;
    }
    list.insert(at, Running{b.order_, &b});
    ++runningMoves_;
  }
}

void ObjectStore::stopRunning(Behaviour& b) {
  if (!b.running_) return;
  b.running_ = false;
  for (std::vector<Running>& list : running_) {
    auto at = std::lower_bound(list.begin(), list.end(), b.order_,
                               [](const Running& r, uint64_t order) { return r.order < order; });
    // The entry stays as a null because callStarted may be walking this very list.
    if (at != list.end() && at->order == b.order_) at->behaviour = nullptr;
  }
}

void ObjectStore::compactRunning() {
  for (std::vector<Running>& list : running_) {
    size_t before = list.size();
    std::erase_if(list, [](const Running& r) { return !r.behaviour; });
    if (list.size() != before) ++runningMoves_;
  }
}

void ObjectStore::fixedUpdate() {
  callStarted("FixedUpdate", kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void ObjectStore::update() {
  callStarted("Update", kUpdate, [](Behaviour& b) { b.Update(); });
}

void ObjectStore::lateUpdate() {
  callStarted("LateUpdate", kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
}

void ObjectStore::queueDueDestroys(double now) {
  for (TimedDestroy& t : timedDestroys_)
    if (t.due <= now && t.target) {
      // A zero delay goes straight to pendingDestroys_, so timedDestroys_ does not grow during
      // this loop.
      requestDestroy(*t.target.get(), 0);
      t.target = nullptr;
    }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });
}

void ObjectStore::runPendingStarts() {
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {  // Start may queue more
    Behaviour* b = pendingStarts_[i].get();
    if (!b) continue;
    // Cleared even when the behaviour is not live now, so that its next enable can queue it again.
    b->startPending_ = false;
    if (!b->isLive() || b->started_) continue;
    // Set before Start runs: a Start that throws is not repeated, and the per-frame hooks still
    // follow.
    b->started_ = true;
    startRunning(*b);
    guarded(*b, "Start", [b] { b->Start(); });
  }
  pendingStarts_.clear();
}

GameObject* ObjectStore::newObject(std::string name, int sceneHandle, bool root) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* o = object.get();
  o->scene_ = sceneHandle;
  o->storeIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (root) roots_.push_back(o);
  return o;
}

void ObjectStore::componentAdded(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) b->order_ = nextOrder_++;
}

void ObjectStore::reconcile(Component& c) {
  GameObject& o = *c.gameObject_;
  if (o.dying_ || tearingDown_) return;
  // Awake depends on the object being active, not on the component's own enabled flag, and runs
  // once.
  if (o.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    guarded(c, "Awake", [&c] { c.Awake(); });
  }
  // Worked out after Awake, which may have switched the object or the component off.
  bool shouldLive = o.activeInHierarchy_ && c.awoken_ && c.enabledSelf() && !o.dying_;
  if (shouldLive && !c.live_) {
    // Set before OnEnable, so a nested reconcile of the same component does not enable it twice.
    c.live_ = true;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b) startRunning(*b);
    guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    if (b && !b->started_ && !b->startPending_) {
      b->startPending_ = true;
      pendingStarts_.emplace_back(b);
    }
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) stopRunning(*b);
    guarded(c, "OnDisable", [&c] { c.OnDisable(); });
  }
}

// The activeInHierarchy_ flags must already hold their new values; this only brings the components
// in line with them. Components are walked by index because Awake may add more.
void ObjectStore::activateSubtree(GameObject& top) {
  std::vector<Ref<GameObject>> order;
  preorder(top, order);
  for (Ref<GameObject>& r : order) {
    GameObject* o = r.get();
    // An earlier Awake may have switched this one off again.
    for (size_t i = 0; o && o->activeInHierarchy_ && i < o->components_.size(); ++i) reconcile(*o->components_[i]);
  }
}

void ObjectStore::deactivateSubtree(GameObject& top) {
  std::vector<Ref<GameObject>> order;
  preorder(top, order);
  for (Ref<GameObject>& r : order) {
    GameObject* o = r.get();
    // An earlier OnDisable may have deleted this object or switched it on again.
    if (!o || o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      reconcile(c);
      // Coroutines stop even for a behaviour that was already disabled and so gets no OnDisable
      // here.
      if (auto* b = dynamic_cast<Behaviour*>(&c)) coroutines_.stopAll(*b);
    }
  }
}

void ObjectStore::requestDestroy(Object& target, float delay) {
  if (delay > 0) {
    // Timed requests do not set destroyRequested_. Two for one object may both come due, and the
    // flag check below then drops the second.
    timedDestroys_.push_back({Ref<Object>(&target), Time::timeAsDouble + delay});
    return;
  }
  if (auto* o = dynamic_cast<GameObject*>(&target)) {
    if (o->destroyRequested_) return;
    o->destroyRequested_ = true;
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    if (c->destroyRequested_) return;
    c->destroyRequested_ = true;
  }
  pendingDestroys_.emplace_back(&target);
}

void ObjectStore::flushDestroys() {
  while (!pendingDestroys_.empty()) {  // OnDestroy may destroy more
    std::vector<Ref<Object>> batch;
    // Hooks add to the emptied list, which the outer loop picks up. A child already deleted along
    // with its parent in this batch resolves to null and is skipped.
    batch.swap(pendingDestroys_);
    for (Ref<Object>& r : batch) {
      Object* target = r.get();
      if (!target) continue;
      if (auto* o = dynamic_cast<GameObject*>(target))
        destroyNow(*o);
      else if (auto* c = dynamic_cast<Component*>(target))
        destroyNow(*c);
    }
  }
  compactRunning();
}

void ObjectStore::destroyNow(GameObject& top) {
  std::vector<Ref<GameObject>> order;
  preorder(top, order);
  // The whole subtree is marked before the first hook, so reconcile ignores whatever the hooks
  // switch on or off in it. All OnDisable calls then come before any OnDestroy, and both find the
  // full tree still in place.
  for (Ref<GameObject>& r : order) r->dying_ = true;
  for (Ref<GameObject>& r : order)
    for (auto& c : r->components_)
      if (c->live_) {
        c->live_ = false;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopRunning(*b);
        guarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
  for (Ref<GameObject>& r : order)
    for (auto& c : r->components_)
      if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  deleteObject(top);
}

void ObjectStore::destroyNow(Component& c) {
  if (dynamic_cast<Transform*>(&c)) {
    Log::Error("a Transform cannot be destroyed on its own; destroy \"" + c.gameObject().name + "\" instead");
    return;
  }
  if (c.live_) {
    c.live_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) stopRunning(*b);
    guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    coroutines_.stopAll(*b);
    forgetBehaviour(*b);
  }
  auto& list = c.gameObject_->components_;
  // Taken before the erase, which deletes c; the owner is still needed for the version count.
  GameObject& owner = *c.gameObject_;
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  ++owner.componentsVersion_;
}

void ObjectStore::deleteObject(GameObject& o) {
  // A copy, because each child detaches itself from this transform as it is deleted.
  std::vector<Transform*> children = o.transform_->children();
  for (Transform* child : children) deleteObject(child->gameObject());
  if (o.transform_->parent())
    o.transform_->detach();
  else
    rootRemoved(o);
  for (auto& c : o.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      // Runs for objects that never woke too, as discard comes here without any hooks.
      coroutines_.stopAll(*b);
      forgetBehaviour(*b);
    }
  size_t index = o.storeIndex_;
  // Constant-time removal: with five objects and index 1, the last moves to slot 1 and its
  // storeIndex_ becomes 1. If o is itself the last, the swap changes nothing.
  std::swap(objects_[index], objects_.back());
  objects_[index]->storeIndex_ = index;
  objects_.pop_back();  // deletes o
}

void ObjectStore::forgetBehaviour(Behaviour& b) { stopRunning(b); }

void ObjectStore::discard(GameObject& o) { deleteObject(o); }

void ObjectStore::rootAdded(GameObject& o) { roots_.push_back(&o); }

void ObjectStore::rootRemoved(GameObject& o) { std::erase(roots_, &o); }

void ObjectStore::makePersistent(GameObject& root) {
  std::vector<Ref<GameObject>> order;
  preorder(root, order);
  // Scene 0 matches no ordinary scene handle, so destroySceneObjects passes these by. Only objects
  // in the tree at this moment are marked.
  for (Ref<GameObject>& r : order) r->scene_ = 0;
}

void ObjectStore::destroySceneObjects(int sceneHandle) {
  // Systems hear of the unload while the scene's objects still exist.
  systems_.forEach([&](EngineSystem& s) { s.sceneUnloading(sceneHandle); });
  std::vector<GameObject*> doomed;
  // Only the root's handle is compared; its whole subtree goes with it. The roots are collected
  // first because destroyNow shrinks roots_.
  for (GameObject* r : roots_)
    if (r->scene_ == sceneHandle) doomed.push_back(r);
  for (GameObject* r : doomed) destroyNow(*r);
  compactRunning();
}

}  // namespace ca
