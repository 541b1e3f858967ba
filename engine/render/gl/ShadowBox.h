#pragma once
#include "engine/math/Quaternion.h"
#include "engine/render/Matrix4.h"

namespace ca {
class Camera;
}

namespace ca::gl {

// What the sun's shadow map covers: a square, seen along the light, around the
// sphere that holds the camera's view out to `distance` metres. The sphere's
// size does not change as the camera turns, and its centre moves in whole
// texels of the map, so shadow edges stay still while the camera moves.
struct ShadowBox {
  Matrix4 viewProjection;  // world to the map's clip space (x, y, depth all -1..1)
  float radius = 0;        // half the square's side, metres
  float texelSize = 0;     // metres a texel of the map covers

  // Casters up to this far towards the light from the sphere still land in the map.
  static constexpr float kCasterReach = 60.0f;

  static ShadowBox Fit(Quaternion lightRotation, const Camera& camera, float aspect, float distance, int resolution);
};

}  // namespace ca::gl
