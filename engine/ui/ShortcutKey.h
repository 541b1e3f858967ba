#pragma once
#include <optional>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A key that presses the Button on its object, as a tap on it would: only
// while a tap on the button's middle would reach it, so a panel or popup over
// it (the pause menu over the race's buttons) keeps the key from it too.
// `key` is a key name as scripts write it ("C", "Backspace").
class ShortcutKey : public Behaviour {
  CA_COMPONENT(ShortcutKey)
 public:
  std::string key;

  void Start() override;
  void Update() override;

 private:
  bool reachable() const;

  std::optional<KeyCode> code_;
};

}  // namespace ca
