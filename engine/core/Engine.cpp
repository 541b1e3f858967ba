#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/platform/NativeMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace ca {
namespace {

// A hook that throws must not take the frame down: log it and go on.
template <class F>
void guarded(const Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + c.typeInfo().name + " on \"" + c.gameObject().name + "\" failed: " + e.what());
  }
}

void preorder(GameObject& top, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&top);
  for (Transform* c : top.transform().children()) preorder(c->gameObject(), out);
}

}  // namespace

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings) : settings_(std::move(settings)) {
  assert(!current_ && "only one engine at a time");
  current_ = this;
  Time::Reset();
  Input::Reset();
  NativeMessages::Clear();
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Everything gets its OnDisable and OnDestroy, persistent objects last.
  std::vector<GameObject*> roots = roots_;
  std::stable_partition(roots.begin(), roots.end(), [](GameObject* o) { return o->sceneHandle() != 0; });
  for (GameObject* r : roots) destroyNow(*r);
  scenes_.reset();  // discards a half-built scene while its objects still exist
  tearingDown_ = true;
  coroutines_.clear();
  invocations_.clear();
  objects_.clear();
  for (auto& s : ownedSystems_) removeSystem(s.get());
  ownedSystems_.clear();
  current_ = nullptr;
}

Engine& Engine::get() {
  assert(current_ && "no engine");
  return *current_;
}

void Engine::addSystem(EngineSystem* system) { systems_.push_back(system); }

void Engine::removeSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::forEachSystem(const std::function<void(EngineSystem&)>& f) {
  for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

void Engine::runFor(float seconds, float frameLength) {
  double end = Time::unscaledTimeAsDouble + seconds - 1e-9;
  while (Time::unscaledTimeAsDouble < end && !quitRequested_) runFrame(frameLength);
}

void Engine::runFrame(float unscaledDelta) {
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTimeAsDouble += unscaledDelta;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  float scaled = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::deltaTime = scaled;  // Start and frame-start work see this frame's length

  Input::NewFrame();
  forEachSystem([](EngineSystem& s) { s.frameStart(); });
  NativeMessages::Deliver();
  runPendingStarts();
  forEachSystem([](EngineSystem& s) { s.startsDone(); });

  // Whole fixed steps out of scaled time, with a cap so a slow frame cannot snowball.
  fixedAccumulator_ += scaled;
  const double step = Time::fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step) {
    if (steps == settings_.maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;
      break;
    }
    runPendingStarts();
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->isLive() && b->started_) guarded(*b, "FixedUpdate", [b] { b->FixedUpdate(); });
    }
    forEachSystem([](EngineSystem& s) { s.fixedStep(Time::fixedDeltaTime); });
    Time::inFixedTimeStep = false;
    fixedAccumulator_ -= step;
    ++steps;
  }
  Time::deltaTime = scaled;

  runPendingStarts();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->isLive() && b->started_) guarded(*b, "Update", [b] { b->Update(); });
  }
  coroutines_.resumeDue();
  invocations_.runDue();
  for (TimedDestroy& t : timedDestroys_)
    if (t.due <= Time::timeAsDouble && t.target) {
      requestDestroy(*t.target.get(), 0);
      t.target = nullptr;
    }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });
  n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->isLive() && b->started_) guarded(*b, "LateUpdate", [b] { b->LateUpdate(); });
  }
  forEachSystem([](EngineSystem& s) { s.render(); });
  flushDestroys();
  scenes_->frameEnd();
}

void Engine::runPendingStarts() {
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {  // Start may queue more
    Behaviour* b = pendingStarts_[i].get();
    if (!b) continue;
    b->startPending_ = false;
    if (!b->isLive() || b->started_) continue;
    b->started_ = true;
    guarded(*b, "Start", [b] { b->Start(); });
  }
  pendingStarts_.clear();
}

GameObject* Engine::newObject(std::string name, int sceneHandle, bool root) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* o = object.get();
  o->scene_ = sceneHandle;
  o->storeIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (root) roots_.push_back(o);
  return o;
}

void Engine::componentAdded(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(b);
  }
}

void Engine::reconcile(Component& c) {
  GameObject& o = *c.gameObject_;
  if (o.dying_ || tearingDown_) return;
  if (o.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    guarded(c, "Awake", [&c] { c.Awake(); });
  }
  bool shouldLive = o.activeInHierarchy_ && c.awoken_ && c.enabledSelf() && !o.dying_;
  if (shouldLive && !c.live_) {
    c.live_ = true;
    guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_ && !b->startPending_) {
      b->startPending_ = true;
      pendingStarts_.emplace_back(b);
    }
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    guarded(c, "OnDisable", [&c] { c.OnDisable(); });
  }
}

void Engine::activateSubtree(GameObject& top) {
  std::vector<Ref<GameObject>> order;
  preorder(top, order);
  for (Ref<GameObject>& r : order) {
    GameObject* o = r.get();
    // An earlier Awake may have switched this one off again.
    for (size_t i = 0; o && o->activeInHierarchy_ && i < o->components_.size(); ++i) reconcile(*o->components_[i]);
  }
}

void Engine::deactivateSubtree(GameObject& top) {
  std::vector<Ref<GameObject>> order;
  preorder(top, order);
  for (Ref<GameObject>& r : order) {
    GameObject* o = r.get();
    if (!o || o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      reconcile(c);
      if (auto* b = dynamic_cast<Behaviour*>(&c)) coroutines_.stopAll(*b);
    }
  }
}

void Engine::requestDestroy(Object& target, float delay) {
  if (delay > 0) {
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

void Engine::flushDestroys() {
  while (!pendingDestroys_.empty()) {  // OnDestroy may destroy more
    std::vector<Ref<Object>> batch;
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
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = i;
}

void Engine::destroyNow(GameObject& top) {
  std::vector<Ref<GameObject>> order;
  preorder(top, order);
  for (Ref<GameObject>& r : order) r->dying_ = true;
  for (Ref<GameObject>& r : order)
    for (auto& c : r->components_)
      if (c->live_) {
        c->live_ = false;
        guarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
  for (Ref<GameObject>& r : order)
    for (auto& c : r->components_)
      if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  deleteObject(top);
}

void Engine::destroyNow(Component& c) {
  if (dynamic_cast<Transform*>(&c)) {
    Log::Error("a Transform cannot be destroyed on its own; destroy \"" + c.gameObject().name + "\" instead");
    return;
  }
  if (c.live_) {
    c.live_ = false;
    guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    coroutines_.stopAll(*b);
    forgetBehaviour(*b);
  }
  auto& list = c.gameObject_->components_;
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::deleteObject(GameObject& o) {
  std::vector<Transform*> children = o.transform_->children();
  for (Transform* child : children) deleteObject(child->gameObject());
  if (o.transform_->parent())
    o.transform_->detach();
  else
    rootRemoved(o);
  for (auto& c : o.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      coroutines_.stopAll(*b);
      forgetBehaviour(*b);
    }
  size_t index = o.storeIndex_;
  std::swap(objects_[index], objects_.back());
  objects_[index]->storeIndex_ = index;
  objects_.pop_back();  // deletes o
}

void Engine::forgetBehaviour(Behaviour& b) {
  // Objects that never joined the world (a failed scene build) are not listed.
  if (b.behaviourIndex_ < behaviours_.size() && behaviours_[b.behaviourIndex_] == &b) behaviours_[b.behaviourIndex_] = nullptr;
}

void Engine::discard(GameObject& o) { deleteObject(o); }

void Engine::rootAdded(GameObject& o) { roots_.push_back(&o); }

void Engine::rootRemoved(GameObject& o) { std::erase(roots_, &o); }

void Engine::makePersistent(GameObject& root) {
  std::vector<Ref<GameObject>> order;
  preorder(root, order);
  for (Ref<GameObject>& r : order) r->scene_ = 0;
}

void Engine::destroySceneObjects(int sceneHandle) {
  forEachSystem([&](EngineSystem& s) { s.sceneUnloading(sceneHandle); });
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (r->scene_ == sceneHandle) doomed.push_back(r);
  for (GameObject* r : doomed) destroyNow(*r);
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = i;
}

int Engine::activeSceneHandle() const { return scenes_->activeHandle(); }

}  // namespace ca
