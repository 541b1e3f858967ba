/*
 * Registers the image with its fields and works out how much of it shows.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace ca {

CA_REGISTER_COMPONENT(Image)

void Image::DeclareSchema(SchemaBuilder<Image>& s) {
  s.inherit<Graphic>()
      .field("sprite", &Image::sprite)
      .field("imageType", &Image::type)  // "type" names the component in scene files
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect);
}

// The stored fillAmount is left as set: 1.3 on a Filled image shows as 1. A Simple image ignores
// it and counts as full.
float Image::visibleFill() const { return type == ImageType::Filled ? Mathf::Clamp01(fillAmount) : 1.0f; }

}  // namespace ca
