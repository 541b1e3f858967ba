#pragma once
#include <string>

#include "engine/object/FieldTraits.h"
#include "engine/ui/Graphic.h"

namespace ca {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A label: UTF-8 text in the game's font (which covers Latin and Chinese),
// wrapped at its rectangle's width and placed by `alignment`.
class Text : public Graphic {
  CA_COMPONENT(Text)
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }
  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace ca

CA_ENUM_NAMES(ca::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight")
