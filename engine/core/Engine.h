#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Systems.h"
#include "engine/object/ObjectStore.h"

namespace ca {

class SceneManager;

// The frame loop: owns the systems, the object store and the scene loader,
// and runs each frame in its documented order. One engine exists at a time.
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

  // One frame of `unscaledDelta` seconds: see ARCHITECTURE.md for the order.
  void runFrame(float unscaledDelta);
  // Runs frames of `frameLength` until `seconds` of unscaled time have passed.
  void runFor(float seconds, float frameLength = 1.0f / 60.0f);

  void addSystem(EngineSystem* system) { systems_.add(*system); }
  void removeSystem(EngineSystem* system) { systems_.remove(*system); }

  SceneManager& scenes() { return *scenes_; }
  ObjectStore& objects() { return store_; }
  InvocationQueue& invocations() { return store_.invocations(); }
  CoroutineScheduler& coroutines() { return store_.coroutines(); }
  const std::vector<GameObject*>& roots() const { return store_.roots(); }
  size_t objectCount() const { return store_.objectCount(); }
  const Settings& settings() const { return settings_; }
  bool quitRequested() const;
  void requestQuit();

 private:
  static inline Engine* current_ = nullptr;
  Settings settings_;
  Systems systems_;  // first made, last gone: owned systems outlive every object
  ObjectStore store_;
  std::unique_ptr<SceneManager> scenes_;
  double fixedAccumulator_ = 0;
};

}  // namespace ca
