#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace ca {
namespace {

struct Named {
  std::string_view name;
  KeyCode key;
};

constexpr std::array<Named, 14> kSpecial{{{"Escape", KeyCode::Escape},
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
                                          {"None", KeyCode::None},
                                          {"None", KeyCode::None}}};

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return std::nullopt;
  }
  for (const Named& n : kSpecial)
    if (n.name == name && n.key != KeyCode::None) return n.key;
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  static std::array<std::string, 36> singles = [] {
    std::array<std::string, 36> a;
    for (int i = 0; i < 26; ++i) a[i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) a[26 + i] = std::string(1, static_cast<char>('0' + i));
    return a;
  }();
  int k = static_cast<int>(key);
  if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Alpha9))
    return singles[k - static_cast<int>(KeyCode::A)];
  for (const Named& n : kSpecial)
    if (n.key == key) return n.name;
  return "None";
}

}  // namespace ca
