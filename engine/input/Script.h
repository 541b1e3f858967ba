#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace ca {

// A script line that cannot be understood; the message names file and line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line of an automation script (see the README for the language).
struct ScriptCommand {
  enum class Kind { Wait, Frames, KeyDown, KeyUp, KeyTap, Tap, Call, Quit };
  Kind kind = Kind::Wait;
  int line = 0;
  float seconds = 0;
  int frames = 0;
  KeyCode key = KeyCode::None;
  std::string path;       // tap target, or the object of a call (empty: first of its type)
  std::string component;  // call: component type
  std::string operation;  // call: operation name
  std::optional<std::string> argument;
};

class Script {
 public:
  // Parses a whole script; component types and operations must exist.
  static std::vector<ScriptCommand> Parse(const std::string& text, const std::string& fileLabel);
  // Reads at most kMaxBytes; a bigger file is a ScriptError.
  static std::vector<ScriptCommand> Load(const std::string& file);
  static constexpr size_t kMaxBytes = 1u << 20;
};

}  // namespace ca
