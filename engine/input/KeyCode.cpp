/*
 * Looks up a key by name: a single letter or digit by arithmetic on the enum, a longer name by a
 * search of a small table. Names that fit neither give nullopt, which the caller must handle.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace ca {
namespace {

struct Named {
  std::string_view name;
  KeyCode key;
};

// Arrow names drop the enum's suffix, so "Up" means UpArrow. The array's size is written out and
// must grow with the list.
constexpr std::array<Named, 13> kSpecial{{{"Escape", KeyCode::Escape},
                                          {"Space", KeyCode::Space},
                                          {"Return", KeyCode::Return},
                                          {"LeftShift", KeyCode::LeftShift},
                                          {"RightShift", KeyCode::RightShift},
                                          {"LeftControl", KeyCode::LeftControl},
                                          {"Tab", KeyCode::Tab},
                                          {"Backspace", KeyCode::Backspace},
                                          {"Up", KeyCode::UpArrow},
                                          {"Down", KeyCode::DownArrow},
                                          {"Left", KeyCode::LeftArrow},
                                          {"Right", KeyCode::RightArrow},
                                          {"GamepadA", KeyCode::GamepadA}}};

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    // Only single letters ignore case; "space" does not match "Space".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Relies on A to Z being consecutive in the enum: "C" gives A + 2. The digits count up from
    // Alpha0 likewise.
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return std::nullopt;
  }
  for (const Named& n : kSpecial)
    if (n.name == name) return n.key;
  return std::nullopt;
}

}  // namespace ca
