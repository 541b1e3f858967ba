#pragma once
#include <functional>
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace ca {

class Canvas;
class GameObject;
class Graphic;
class PointerHandler;

// Where a user-interface object is: its rectangle in its parent's units, and
// how those units map to pixels (scales accumulate down the tree).
struct UiFrame {
  Rect local;
  Vector2 offset;          // pixel = offset + unit × scale
  Vector2 scale{1, 1};
  Rect pixels() const {
    return {offset.x + local.x * scale.x, offset.y + local.y * scale.y, local.width * scale.x, local.height * scale.y};
  }
};

// Lays out the live canvases for a screen size, without drawing, so taps work
// headless too.
class UiLayout {
 public:
  // Canvases in drawing order (sortingOrder, then the order they went live).
  static std::vector<Canvas*> CanvasesInOrder();
  // Visits every active object of the live canvases in drawing order with its frame.
  static void Walk(Vector2 screen, const std::function<void(GameObject&, const UiFrame&)>& visit);
  // The frame of one object, or nothing when it is not under a live canvas.
  static std::optional<UiFrame> FrameOf(const GameObject& object, Vector2 screen);
  // Active in the hierarchy, under a live canvas, and its own graphic (if any) drawn.
  static bool IsShown(const GameObject& object);
  // The topmost shown raycast-target graphic under a pixel.
  static GameObject* Hit(Vector2 screen, Vector2 pixel);
  // The nearest live pointer handler on the object or above it, up to its canvas.
  static PointerHandler* HandlerFor(GameObject& object, GameObject** owner = nullptr);
  // Whether a tap on the middle of `pixels`, the object's own rectangle, would
  // reach the object's handler: nothing drawn over it takes the tap first.
  static bool TapReaches(GameObject& object, const Rect& pixels, Vector2 screen);
  static Vector2 ScreenSize();
};

}  // namespace ca
