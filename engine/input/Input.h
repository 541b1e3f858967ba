#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace ca {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// What the player touched last: the screen, the keyboard or a game controller.
enum class InputDevice { Touch, Keyboard, Gamepad };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // pixels from the bottom-left corner
  TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame. Sources (the window, a script, a
// test) feed events; the engine starts a new frame before they run, so
// "down" and "up" last exactly one frame.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // "Horizontal" (Left/A, Right/D) and "Vertical" (Down/S, Up/W) in -1..1,
  // plus whatever axes a source sets (a gamepad, tilt).
  static float GetAxis(std::string_view axis);
  static const std::vector<Touch>& touches() { return state().touches; }
  static int touchCount() { return static_cast<int>(state().touches.size()); }
  static Vector2 mouseScrollDelta() { return state().scroll; }
  // The device the player used last; the screen until anything is pressed.
  static InputDevice lastDevice() { return state().lastDevice; }

  // --- for input sources ---
  static void SetKey(KeyCode key, bool down);
  static void SetTouches(std::vector<Touch> touches);
  static void AddScroll(Vector2 delta);
  static void SetAxis(std::string_view axis, float value);
  // A source reports a press, a touch or a move of the player's.
  static void SetLastDevice(InputDevice device) { state().lastDevice = device; }
  static void NewFrame();
  static void Reset();

 private:
  struct State {
    static constexpr size_t N = static_cast<size_t>(KeyCode::Count);
    std::array<bool, N> held{}, down{}, up{};
    std::vector<Touch> touches;
    Vector2 scroll;
    std::vector<std::pair<std::string, float>> axes;
    InputDevice lastDevice = InputDevice::Touch;
  };
  static State& state();
};

}  // namespace ca
