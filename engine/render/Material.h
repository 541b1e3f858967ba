#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Asset.h"
#include "engine/render/Texture.h"

namespace ca {

// How a material draws.
enum class Shader {
  Lit,               // colour × texture, lit by the sun and the ambient light
  Unlit,             // colour × texture
  VertexColorAlpha,  // colour × vertex colour, blended by its alpha, over the ground (marks)
  Particle,          // colour × texture × particle colour, blended
  ParticleAdditive,  // the same, added (sparks)
  Sky,               // a sky: `color` above, `horizonColor` at the horizon, `groundColor` below
};

// Shared by name: every renderer naming the same material draws the same
// instance, so a change shows everywhere.
class Material {
 public:
  Shader shader = Shader::Lit;
  Color color = Color::white();
  Asset<Texture> mainTexture;  // none: white
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};
  // Above 0: the texture is laid in world space, one tile per this many
  // metres along the surface (tiling and offset unused), so big and small
  // pieces show the same size of brick or panel. Lit and unlit shaders.
  float worldScale = 0;
  // Blends by alpha instead of drawing opaque (lit and unlit shaders).
  bool transparent = false;
  // Sky only.
  Color horizonColor{0.8f, 0.87f, 0.95f, 1};
  Color groundColor{0.35f, 0.33f, 0.3f, 1};
  // Sky only: a tiling picture of cloud cover (its red channel) drawn as a
  // layer of clouds over the gradient, thinning towards the horizon.
  Asset<Texture> cloudTexture;
  float cloudScale = 1.0f;  // tiles across the layer seen straight up

  // Drawn after the opaque ones, with blending.
  bool blends() const {
    return transparent || shader == Shader::VertexColorAlpha || shader == Shader::Particle || shader == Shader::ParticleAdditive;
  }
};

}  // namespace ca
