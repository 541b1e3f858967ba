#pragma once

namespace ca {

// The size of the drawing surface in pixels; the window sets it, headless runs keep 1280 × 720.
struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
};

}  // namespace ca
