/*
 * Turns touch drags into yaw and pitch and the scroll wheel into distance, then rebuilds the rig's
 * position from those three around a point one metre above the target. Input is taken in even
 * without a target.
 */
#include "drive/CarOrbitCamera.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace ca {

CA_REGISTER_COMPONENT(CarOrbitCamera)

void CarOrbitCamera::DeclareSchema(SchemaBuilder<CarOrbitCamera>& s) {
  s.field("target", &CarOrbitCamera::target)
      .field("distance", &CarOrbitCamera::distance)
      .field("minDistance", &CarOrbitCamera::minDistance)
      .field("maxDistance", &CarOrbitCamera::maxDistance)
      .field("degreesPerPixel", &CarOrbitCamera::degreesPerPixel)
      .field("minPitch", &CarOrbitCamera::minPitch)
      .field("maxPitch", &CarOrbitCamera::maxPitch)
      .field("yaw", &CarOrbitCamera::yaw)
      .field("pitch", &CarOrbitCamera::pitch);
}

void CarOrbitCamera::OnEnable() {
  // A finger already down then starts a new drag, so the view does not jump by what it moved
  // meanwhile.
  dragging_ = false;
  if (onEnabled) onEnabled(*this);
}

void CarOrbitCamera::LateUpdate() {
  if (Input::touchCount() > 0) {
    const Touch& t = Input::touches().front();
    if (dragging_) {
      yaw += (t.position.x - lastX_) * degreesPerPixel;
      // At 0.3 degrees per pixel, a y rise of 10 pixels takes pitch from 20 to 17.
      pitch = std::clamp(pitch - (t.position.y - lastY_) * degreesPerPixel, minPitch, maxPitch);
    }
    dragging_ = true;
    lastX_ = t.position.x;
    lastY_ = t.position.y;
  } else {
    dragging_ = false;
  }
  distance = std::clamp(distance - Input::mouseScrollDelta().y, minDistance, maxDistance);
  if (!target) return;
  Vector3 centre = target->transform().position() + Vector3::up();
  Quaternion turn = Quaternion::Euler(pitch, yaw, 0);
  transform().setPosition(centre + turn * Vector3::back() * distance);
  transform().LookAt(centre);
}

}  // namespace ca
