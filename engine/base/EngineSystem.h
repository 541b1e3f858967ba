#pragma once

namespace ca {

// Where a system stands in each phase of a frame: lower ranks run first.
// Every system of the engine has its rank here, so the order within a phase
// is written down rather than the order in which systems happened to start.
namespace SystemRank {
inline constexpr int Devices = 100;   // window events, keys, touches
inline constexpr int UiEvents = 200;  // touches and clicks on the user interface
inline constexpr int Script = 300;    // scripted input, after the devices so it wins
inline constexpr int Tweens = 400;
inline constexpr int Physics = 500;
inline constexpr int Renderer = 600;
inline constexpr int Audio = 700;
}  // namespace SystemRank

// A subsystem the frame loop drives (physics, renderer, audio, UI events).
// A frame calls the phases in this order; within a phase, systems run by rank.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int rank() const = 0;
  // Before anything else of a frame, after input was read.
  virtual void frameStart() {}
  // After the frame's pending Starts, before its fixed steps: where scripted
  // input arrives, so that even its first line finds the scene started, as a
  // player's first press does.
  virtual void startsDone() {}
  // Once per fixed step, after every FixedUpdate.
  virtual void fixedStep(float /*dt*/) {}
  // After LateUpdate, before anything is drawn.
  virtual void late() {}
  // The frame's picture and sound.
  virtual void render() {}
  // Before the objects of a scene are destroyed by a scene load.
  virtual void sceneUnloading(int /*sceneHandle*/) {}
};

}  // namespace ca
