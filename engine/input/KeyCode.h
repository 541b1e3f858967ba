#pragma once
#include <optional>
#include <string_view>

namespace ca {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Space, Return, LeftShift, RightShift, LeftControl, Tab, Backspace,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  GamepadA,  // a game controller's south face button
  Count
};

// Names as scripts write them: letters, digits, Escape, Space, Return,
// LeftShift, Up, Down, Left, Right, GamepadA (and a few more).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace ca
