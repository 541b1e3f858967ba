/*
 * Sets up and tears down the engine and runs its frames. The constructor clears the global time,
 * input, message and quit state, so a new engine starts fresh. runFrame moves the clock on, reads
 * input, runs whole fixed steps out of the saved-up time, then updates, renders and flushes
 * destroys. Systems and objects share the global clock, so its fields must be set before they are
 * called.
 */
#include "engine/core/Engine.h"

#include <cassert>

#include "engine/base/AssetCache.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace ca {

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings) : settings_(std::move(settings)), store_(systems_) {
  assert(!current_ && "only one engine at a time");
  current_ = this;
  Time::Reset();
  Input::Reset();
  NativeMessages::Clear();
  Application::ClearQuit();
  SetContentFolder(settings_.contentDir);
  scenes_ = std::make_unique<SceneManager>(store_, settings_.contentDir);
}

Engine::~Engine() {
  // Objects go first, while the scene manager and the systems they may use still exist.
  store_.destroyAll();
  scenes_.reset();  // discards a half-built scene while its objects still exist
  store_.tearDown();
  systems_.destroyOwned();
  SetContentFolder({});
  current_ = nullptr;
}

Engine& Engine::get() {
  assert(current_ && "no engine");
  return *current_;
}

bool Engine::quitRequested() const { return Application::QuitRequested(); }

void Engine::requestQuit() { Application::Quit(); }

void Engine::runFor(float seconds, float frameLength) {
  // The small margin absorbs rounding in the summed time, which could otherwise cost one extra
  // frame.
  double end = Time::unscaledTimeAsDouble + seconds - 1e-9;
  while (Time::unscaledTimeAsDouble < end && !quitRequested()) runFrame(frameLength);
}

void Engine::runFrame(float unscaledDelta) {
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTimeAsDouble += unscaledDelta;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  // The cap comes before the scaling and leaves unscaled time alone. At a time scale of 0 nothing
  // is added, so no fixed step runs.
  float scaled = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::deltaTime = scaled;  // Start and frame-start work see this frame's length

  // Must come before the systems run, or it would wipe the presses they feed in for this frame.
  Input::NewFrame();
  systems_.forEach([](EngineSystem& s) { s.frameStart(); });
  NativeMessages::Deliver();
  store_.runPendingStarts();
  systems_.forEach([](EngineSystem& s) { s.startsDone(); });

  // Whole fixed steps out of scaled time, with a cap so a slow frame cannot snowball.
  fixedAccumulator_ += scaled;
  const double step = Time::fixedDeltaTime;
  int steps = 0;
  // With a step of 0.02 and 0.05 saved up, two steps run and 0.01 stays for the next frame. The
  // margin lets a sum just short of a step count as one.
  while (fixedAccumulator_ + 1e-7 >= step) {
    if (steps == settings_.maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;
      break;
    }
    // Objects made since the last pass, also by the previous step, get their Start before this
    // FixedUpdate.
    store_.runPendingStarts();
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    store_.fixedUpdate();
    systems_.forEach([](EngineSystem& s) { s.fixedStep(Time::fixedDeltaTime); });
    Time::inFixedTimeStep = false;
    fixedAccumulator_ -= step;
    ++steps;
  }
  Time::deltaTime = scaled;

  store_.runPendingStarts();
  store_.update();
  store_.coroutines().resumeDue();
  store_.invocations().runDue();
  // Destroys that have come due are queued here but flushed only after late and render have run.
  store_.queueDueDestroys(Time::timeAsDouble);
  store_.lateUpdate();
  systems_.forEach([](EngineSystem& s) { s.late(); });
  systems_.forEach([](EngineSystem& s) { s.render(); });
  store_.flushDestroys();
  scenes_->frameEnd();
}

}  // namespace ca
