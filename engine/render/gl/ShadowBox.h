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
  Vector3 lightCentre;     // the square's centre seen from the light: x and y across, z the depth

  // Whether this box holds all of `inner` (both seen along the same light).
  bool Holds(const ShadowBox& inner) const;

  // Casters up to this far towards the light from the sphere still land in the map.
  static constexpr float kCasterReach = 60.0f;

  static ShadowBox Fit(Quaternion lightRotation, const Camera& camera, float aspect, float distance, int resolution);
  // A square of half side `radius` around the world point `centre`.
  static ShadowBox Around(Quaternion lightRotation, Vector3 centre, float radius, int resolution);
  // World to the light's view, which looks down -Z and has no translation.
  static Matrix4 LightView(Quaternion lightRotation);
};

}  // namespace ca::gl
