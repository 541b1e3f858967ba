/*
 * Plays a parsed script by feeding input, taps and calls into the running engine, once per frame
 * from startsDone. Commands run in order until a positive wait or frame count stops them, and
 * next_ keeps the place for a later frame. A tap or call that finds no target is logged and the
 * script goes on.
 */
#include "engine/input/ScriptPlayer.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Taps.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"

namespace ca {
namespace {

InputDevice DeviceOf(KeyCode key) { return key == KeyCode::GamepadA ? InputDevice::Gamepad : InputDevice::Keyboard; }

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

void ScriptPlayer::startsDone() {
  // Lets go of keys tapped on the previous call, before the waits are tested, so a tap lasts one
  // frame even when the script is waiting.
  for (KeyCode k : releases_) Input::SetKey(k, false);
  releases_.clear();
  // After "frames 2" the next call counts down to 1 and returns; the one after reaches 0 and goes
  // on.
  if (waitFrames_ > 0 && --waitFrames_ > 0) return;
  // The wait runs on unscaled time, so it also passes while game time stands still. The margin
  // forgives rounding in the summed clock.
  if (Time::unscaledTimeAsDouble + 1e-9 < waitUntil_) return;
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_++];
    if (c.kind == ScriptCommand::Kind::Wait) {
      waitUntil_ = Time::unscaledTimeAsDouble + c.seconds;
      // A wait of 0 does not end the frame; the next command runs at once.
      if (c.seconds > 0) return;
    } else if (c.kind == ScriptCommand::Kind::Frames) {
      waitFrames_ = c.frames;
      if (c.frames > 0) return;
    } else {
      run(c);
    }
  }
}

void ScriptPlayer::run(const ScriptCommand& c) {
  switch (c.kind) {
    case ScriptCommand::Kind::KeyDown:
      Input::SetLastDevice(DeviceOf(c.key));
      Input::SetKey(c.key, true);
      break;
    case ScriptCommand::Kind::KeyUp: Input::SetKey(c.key, false); break;
    case ScriptCommand::Kind::KeyTap:
      Input::SetLastDevice(DeviceOf(c.key));
      Input::SetKey(c.key, true);
      releases_.push_back(c.key);
      break;
    case ScriptCommand::Kind::Tap: {
      GameObject* target = GameObject::Find(c.path);
      if (!target) {
        Log::Warning("script line " + std::to_string(c.line) + ": tap " + c.path + ": no active object there");
        break;
      }
      Input::SetLastDevice(InputDevice::Touch);
      Taps::Tap(*target);
      break;
    }
    case ScriptCommand::Kind::Call: {
      Component* found = nullptr;
      auto firstOn = [&](GameObject& o) {
        for (auto& comp : o.components())
          if (comp->typeInfo().name == c.component && comp->isLive()) return comp.get();
        return static_cast<Component*>(nullptr);
      };
      if (!c.path.empty()) {
        if (GameObject* o = GameObject::Find(c.path)) found = firstOn(*o);
      } else {
        // Keeps the first live match in the order the search returns; later ones are passed over.
        for (Component* comp : GameObject::FindObjectsOfType<Component>())
          if (!found && comp->typeInfo().name == c.component && comp->isLive()) found = comp;
      }
      if (!found) {
        Log::Warning("script line " + std::to_string(c.line) + ": call " + c.component + "." + c.operation +
                     ": no active " + c.component + (c.path.empty() ? "" : " on " + c.path));
        break;
      }
      try {
        // The type name matched the command's, so this is the type Parse checked for the
        // operation.
        found->typeInfo().operation(c.operation)->call(*found, c.argument);
      } catch (const std::exception& e) {
        // A failing operation is logged and does not stop the script or the frame.
        Log::Error("script line " + std::to_string(c.line) + ": call " + c.component + "." + c.operation + " failed: " + e.what());
      }
      break;
    }
    // This does not leave the loop in startsDone, so commands after it still run until a wait.
    case ScriptCommand::Kind::Quit: Application::Quit(); break;
    case ScriptCommand::Kind::Wait:
    case ScriptCommand::Kind::Frames: break;
  }
}

}  // namespace ca
