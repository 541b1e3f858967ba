#pragma once
#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The root of a user-interface tree, drawn over the scene. Its rectangle is
// the screen in canvas units: the screen is scaled so that
// `referenceResolution` fits, matching the width (0), the height (1) or in
// between. Canvases draw in `sortingOrder`, lowest first; within one, objects
// draw in tree order, so later siblings cover earlier ones.
class Canvas : public Behaviour {
  CA_COMPONENT(Canvas)
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Pixels per canvas unit on a screen of that size.
  float scaleFactor(Vector2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;
};

}  // namespace ca
