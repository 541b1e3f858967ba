#pragma once
#include "engine/math/Vector2.h"
#include "engine/object/Asset.h"
#include "engine/render/Texture.h"

namespace ca {

// A picture for the user interface: a region of a texture.
struct Sprite {
  Asset<Texture> texture;
  Vector2 uvMin{0, 0};
  Vector2 uvMax{1, 1};
};

}  // namespace ca
