#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/object/Ref.h"
#include "engine/time/CoroutineScheduler.h"
#include "engine/time/InvocationQueue.h"

namespace ca {

class Behaviour;
class Component;
class GameObject;
class Object;
class SceneManager;

// The world: owns every object, runs the frame, keeps the lifecycle rules.
// One engine exists at a time; static lookups (GameObject::Find, Time, ...)
// go to it.
class Engine {
 public:
  struct Settings {
    std::filesystem::path contentDir;  // holds scenes/ and prefabs/
    int maxFixedStepsPerFrame = 8;     // further steps are dropped: the game slows, never spirals
  };

  Engine();
  explicit Engine(Settings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& get();
  static Engine* current() { return current_; }

  // One frame of `unscaledDelta` seconds: see design.md for the order.
  void runFrame(float unscaledDelta);
  // Runs frames of `frameLength` until `seconds` of unscaled time have passed.
  void runFor(float seconds, float frameLength = 1.0f / 60.0f);

  void addSystem(EngineSystem* system);
  void removeSystem(EngineSystem* system);
  // The engine's own system of type S (physics, ...): made and registered on
  // first use, destroyed after every object, so components can reach it from
  // any hook, their OnDestroy included.
  template <class S>
  S& ownedSystem() {
    for (auto& s : ownedSystems_)
      if (auto* found = dynamic_cast<S*>(s.get())) return *found;
    auto made = std::make_unique<S>();
    S& ref = *made;
    ownedSystems_.push_back(std::move(made));
    addSystem(&ref);
    return ref;
  }

  SceneManager& scenes() { return *scenes_; }
  InvocationQueue& invocations() { return invocations_; }
  CoroutineScheduler& coroutines() { return coroutines_; }
  const Settings& settings() const { return settings_; }
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  // --- used by GameObject, Behaviour and the scene loader ---
  // A new object with no lifecycle calls yet; `root` adds it to the scene's roots.
  GameObject* newObject(std::string name, int sceneHandle, bool root = true);
  void componentAdded(Component& c);
  // Runs Awake/OnEnable (or OnDisable) for the subtree whose activity changed.
  void activateSubtree(GameObject& top);
  void deactivateSubtree(GameObject& top);
  // Brings one component's live state in line with its object and flag.
  void reconcile(Component& c);
  void requestDestroy(Object& target, float delay);
  void makePersistent(GameObject& root);
  void rootAdded(GameObject& o);
  void rootRemoved(GameObject& o);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Destroys every object of a scene now, with OnDisable/OnDestroy.
  void destroySceneObjects(int sceneHandle);
  // Destroys an object that never woke, silently (a failed scene build).
  void discard(GameObject& o);
  int activeSceneHandle() const;
  size_t objectCount() const { return objects_.size(); }

 private:
  void runPendingStarts();
  void flushDestroys();
  void destroyNow(GameObject& o);
  void destroyNow(Component& c);
  void deleteObject(GameObject& o);
  void forgetBehaviour(Behaviour& b);
  void forEachSystem(const std::function<void(EngineSystem&)>& f);

  static inline Engine* current_ = nullptr;
  Settings settings_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroys_;
  struct TimedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
  InvocationQueue invocations_;
  CoroutineScheduler coroutines_;
  std::unique_ptr<SceneManager> scenes_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
};

}  // namespace ca
