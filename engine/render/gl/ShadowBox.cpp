#include "engine/render/gl/ShadowBox.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

namespace ca::gl {

ShadowBox ShadowBox::Fit(Quaternion lightRotation, const Camera& camera, float aspect, float distance, int resolution) {
  // The smallest sphere around the view between the near plane and `distance`:
  // with `k` the slope of the view's corner edges, its centre lies on the view
  // axis where the near and far corners are equally far, or at the far end.
  float tanY = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f), tanX = tanY * aspect;
  float k2 = tanX * tanX + tanY * tanY;
  float n = std::min(camera.nearClipPlane, distance), f = distance;
  float along = std::min((f + n) * (1 + k2) * 0.5f, f);
  float radius = std::sqrt((f - along) * (f - along) + f * f * k2);
  radius = std::ceil(radius);  // whole metres: a small change of field of view keeps the size
  const Transform& t = camera.transform();
  Vector3 centre = t.position() + t.forward() * along;
  return Around(lightRotation, centre, radius, resolution);
}

bool ShadowBox::Holds(const ShadowBox& inner) const {
  float room = radius - inner.radius;
  return room >= 0 && std::fabs(inner.lightCentre.x - lightCentre.x) <= room &&
         std::fabs(inner.lightCentre.y - lightCentre.y) <= room && std::fabs(inner.lightCentre.z - lightCentre.z) <= room;
}

ShadowBox ShadowBox::Around(Quaternion lightRotation, Vector3 centre, float radius, int resolution) {
  // The light's view has no translation, so its texel grid is fixed in the world.
  Matrix4 view = LightView(lightRotation);
  Vector3 c = view.MultiplyPoint(centre);
  ShadowBox box;
  box.radius = radius;
  box.texelSize = 2 * radius / static_cast<float>(resolution);
  float x = std::floor(c.x / box.texelSize) * box.texelSize, y = std::floor(c.y / box.texelSize) * box.texelSize;
  float depth = -c.z;  // the view looks down -Z
  box.lightCentre = {x, y, depth};
  box.viewProjection =
      Matrix4::Orthographic(x - radius, x + radius, y - radius, y + radius, depth - radius - kCasterReach, depth + radius) * view;
  return box;
}

Matrix4 ShadowBox::LightView(Quaternion lightRotation) {
  return Matrix4::Scale({1, 1, -1}) * Matrix4::Rotate(Quaternion::Inverse(lightRotation));
}

}  // namespace ca::gl
