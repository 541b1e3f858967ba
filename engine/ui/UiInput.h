#pragma once
#include <map>

#include "engine/base/EngineSystem.h"
#include "engine/object/Ref.h"

namespace ca {

class GameObject;

// Turns the frame's touches (and the mouse, which the window reports as one
// touch) into presses, drags and clicks on the user interface. Runs in the
// frame start, after the input sources, with or without a window.
class UiInput final : public EngineSystem {
 public:
  int rank() const override { return SystemRank::UiEvents; }
  void frameStart() override;

 private:
  std::map<int, Ref<GameObject>> pressed_;  // finger → the handler's object it pressed
};

}  // namespace ca
