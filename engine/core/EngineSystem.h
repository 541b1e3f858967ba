#pragma once

namespace ca {

// A subsystem the frame loop drives (physics, renderer, audio, UI events).
// Systems register with the engine and are called in registration order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Before anything else of a frame, after input was read.
  virtual void frameStart() {}
  // After the frame's pending Starts, before its fixed steps: where scripted
  // input arrives, so that even its first line finds the scene started, as a
  // player's first press does.
  virtual void startsDone() {}
  // Once per fixed step, after every FixedUpdate.
  virtual void fixedStep(float /*dt*/) {}
  // After LateUpdate.
  virtual void render() {}
  // Before the objects of a scene are destroyed by a scene load.
  virtual void sceneUnloading(int /*sceneHandle*/) {}
};

}  // namespace ca
