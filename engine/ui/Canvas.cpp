/*
 * Works out how many pixels a canvas unit covers and keeps each canvas in the live list while it
 * is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/LiveList.h"

namespace ca {

CA_REGISTER_COMPONENT(Canvas)

void Canvas::DeclareSchema(SchemaBuilder<Canvas>& s) {
  s.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor(Vector2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logW = std::log2(screen.x / referenceResolution.x), logH = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms lets opposite ratios cancel: double width and half height give 1 and -1,
  // which at m 0.5 average to 0, a factor of 1.
  return std::exp2(logW + (logH - logW) * m);
}

void Canvas::OnEnable() { LiveList<Canvas>::add(this); }
void Canvas::OnDisable() { LiveList<Canvas>::remove(this); }
// Leaves no dangling pointer in the list should the canvas die without OnDisable.
Canvas::~Canvas() { LiveList<Canvas>::remove(this); }

}  // namespace ca
