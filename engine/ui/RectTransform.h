#pragma once
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Rect.h"

namespace ca {

// Places a user-interface object inside its parent's rectangle. The anchors
// are fractions of the parent's rectangle; with both anchors equal the
// object has the size `sizeDelta`, otherwise it stretches between them with
// `sizeDelta` added. The pivot (a fraction of the object's own rectangle)
// sits at the anchors' reference point plus `anchoredPosition`, plus the
// object's local position (tweens move UI that way). The object's local
// scale scales it, and its children, about the pivot. Units are canvas
// units (see Canvas). Local rotation is not applied.
class RectTransform : public Component {
  CA_COMPONENT(RectTransform)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  // This object's rectangle inside a parent rectangle, before scaling.
  Rect Place(const Rect& parent) const;
};

}  // namespace ca
