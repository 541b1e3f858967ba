/*
 * Registers the layout fields and turns anchors, pivot and offsets into a rectangle within a given
 * parent rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(RectTransform)

void RectTransform::DeclareSchema(SchemaBuilder<RectTransform>& s) {
  s.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("pivot", &RectTransform::pivot);
}

Rect RectTransform::Place(const Rect& parent) const {
  Vector2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  Vector2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  // Across a parent at x 0, 200 wide, anchors 0.25 and 0.75 give lo 50 and hi 150; a sizeDelta of
  // 10 makes the width 110. With pivot 0.5 and no offsets the pivot lands at 100, so the left edge
  // is 45.
  Vector2 size = hi - lo + sizeDelta;
  Vector3 local = transform().localPosition();
  Vector2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x + local.x,
                  lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y + local.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

}  // namespace ca
