#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object/CoroutineScheduler.h"
#include "engine/object/InvocationQueue.h"
#include "engine/object/Ref.h"

namespace ca {

class Behaviour;
class Component;
class GameObject;
class Object;
class Systems;

// Every object of the running engine and the rules of their lifecycle:
// Awake, OnEnable, Start, OnDisable, OnDestroy, deferred destroys, the
// persistent set. The frame loop calls the per-frame hooks through it; one
// store exists at a time, and GameObject's static lookups go to it.
class ObjectStore {
 public:
  explicit ObjectStore(Systems& systems);
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  static ObjectStore& get();
  static ObjectStore* current() { return current_; }

  InvocationQueue& invocations() { return invocations_; }
  CoroutineScheduler& coroutines() { return coroutines_; }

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
  // The scene that new objects join.
  int activeSceneHandle() const { return activeScene_; }
  void setActiveSceneHandle(int handle) { activeScene_ = handle; }
  size_t objectCount() const { return objects_.size(); }

  // --- for the frame loop ---
  void runPendingStarts();
  void fixedUpdate();
  void update();
  void lateUpdate();
  // Timed destroys that are due join this frame's destroys.
  void queueDueDestroys(double now);
  void flushDestroys();
  // Every object goes with OnDisable and OnDestroy, persistent ones last.
  void destroyAll();
  // After destroyAll and the scene loader: drops routines, invocations and objects without any more calls.
  void tearDown();

 private:
  // The per-frame hooks, each with a running list of its own.
  enum Hook { kFixedUpdate, kUpdate, kLateUpdate, kHooks };
  template <class Call>
  void callStarted(const char* name, Hook hook, Call call);
  void destroyNow(GameObject& o);
  void destroyNow(Component& c);
  void deleteObject(GameObject& o);
  void forgetBehaviour(Behaviour& b);
  // The running list: behaviours live and started, the ones the per-frame hooks call.
  void startRunning(Behaviour& b);
  void stopRunning(Behaviour& b);
  void compactRunning();

  static inline ObjectStore* current_ = nullptr;
  Systems& systems_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // Live, started behaviours in creation order, each under its creation
  // number; one that stops running leaves a null under its number until the
  // list is compacted after destroys, so the numbers stay sorted. A hook's
  // list leaves out the kinds of behaviour whose hook is the empty default
  // (known once one of them was called).
  struct Running {
    uint64_t order;
    Behaviour* behaviour;
  };
  std::array<std::vector<Running>, kHooks> running_;
  std::unordered_map<std::type_index, uint8_t> defaultHooks_;  // a bit per Hook
  uint64_t nextOrder_ = 0;
  uint64_t runningMoves_ = 0;  // counts inserts and compactions: entries moved
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroys_;
  struct TimedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  InvocationQueue invocations_;
  CoroutineScheduler coroutines_;
  int activeScene_ = 1;  // 0 is the persistent set, 1 the scene before any load
  bool tearingDown_ = false;
};

}  // namespace ca
