#pragma once
#include "engine/object/FieldTraits.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace ca {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture (or a plain colour without one) filling its rectangle. A Filled
// image shows `fillAmount` (0..1, clamped when drawn) of itself, from
// `fillOrigin`: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left, turning clockwise unless
// `fillClockwise` is off.
class Image : public Graphic {
  CA_COMPONENT(Image)
 public:
  Asset<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  // Keeps the sprite's proportions inside the rectangle.
  bool preserveAspect = false;

  // The part of the fill that shows, 0..1.
  float visibleFill() const;
};

}  // namespace ca

CA_ENUM_NAMES(ca::ImageType, "Simple", "Filled")
CA_ENUM_NAMES(ca::FillMethod, "Horizontal", "Vertical", "Radial360")
