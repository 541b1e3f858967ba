#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace ca {

struct PointerEvent {
  int fingerId = 0;
  Vector2 position;  // pixels from the bottom-left corner
  Rect rect;         // the handler's object's rectangle in pixels
};

// A component that reacts to touches on its object's rectangle (or on
// graphics below it in the tree). A press goes to the nearest handler above
// the topmost graphic under the finger; the click follows when the finger
// lifts over the same handler.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace ca
