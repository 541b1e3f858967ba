/*
 * Moves an effect object with the camera once per frame: first to an offset from the camera's
 * position, then round to the camera's yaw. With either reference unset the frame is skipped and
 * the effect stays where it was.
 */
#include "track/SnowController.h"

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace ca {

CA_REGISTER_COMPONENT(SnowController)

void SnowController::DeclareSchema(SchemaBuilder<SnowController>& s) {
  s.field("Camera", &SnowController::Camera)
      .field("RainFallParticleSystem", &SnowController::RainFallParticleSystem)
      .field("RainHeight", &SnowController::RainHeight)
      .field("RainForwardOffset", &SnowController::RainForwardOffset);
}

void SnowController::Update() {
  if (!RainFallParticleSystem || !Camera) return;
  Transform& rain = RainFallParticleSystem->transform();
  const Transform& eye = Camera->transform();
  // The offset follows the heading the effect had from the last frame.
  rain.setPosition(eye.position() + rain.rotation() * Vector3{0, RainHeight, RainForwardOffset});
  // Only the yaw is taken over: a camera at (30, 90, 0) gives (0, 90, 0), so looking down does not
  // tilt the fall.
  rain.setRotation(Quaternion::Euler(0, eye.eulerAngles().y, 0));
}

}  // namespace ca
