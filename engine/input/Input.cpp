/*
 * Holds the keys, touches, scroll and axes in one static state that sources write and game code
 * reads. NewFrame clears the key changes and the scroll but keeps held keys and axis values, so a
 * source must set its axis back to 0 itself. Reset puts everything back to its defaults.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

namespace ca {

Input::State& Input::state() {
  static State s;
  return s;
}

bool Input::GetKey(KeyCode key) { return state().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return state().down[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return state().up[static_cast<size_t>(key)]; }

float Input::GetAxis(std::string_view axis) {
  State& s = state();
  float keys = 0;
  if (axis == "Horizontal")
    keys = (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D) ? 1.0f : 0.0f) -
           (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A) ? 1.0f : 0.0f);
  else if (axis == "Vertical")
    keys = (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W) ? 1.0f : 0.0f) -
           (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S) ? 1.0f : 0.0f);
  // A source's nonzero value replaces the keys rather than adding to them: 0.4 with D held gives
  // 0.4, and 1.5 is clamped to 1. At 0 the keys decide.
  for (auto& [name, value] : s.axes)
    if (name == axis && value != 0) return std::clamp(value, -1.0f, 1.0f);
  return keys;
}

void Input::SetKey(KeyCode key, bool isDown) {
  State& s = state();
  size_t k = static_cast<size_t>(key);
  // Repeating the current state is no new press. A press and release within one frame leave both
  // down and up set, with held false.
  if (s.held[k] == isDown) return;
  s.held[k] = isDown;
  (isDown ? s.down : s.up)[k] = true;
}

void Input::SetTouches(std::vector<Touch> touches) { state().touches = std::move(touches); }

void Input::AddScroll(Vector2 delta) { state().scroll = state().scroll + delta; }

void Input::SetAxis(std::string_view axis, float value) {
  for (auto& [name, v] : state().axes)
    if (name == axis) {
      v = value;
      return;
    }
  state().axes.emplace_back(std::string(axis), value);
}

void Input::NewFrame() {
  State& s = state();
  s.down.fill(false);
  s.up.fill(false);
  s.scroll = {};
  // Ended touches are reported for one frame.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : s.touches)
    if (t.phase == TouchPhase::Began) t.phase = TouchPhase::Stationary;
}

void Input::Reset() { state() = State{}; }

}  // namespace ca
