/*
 * Keeps a camera on a sphere around its target by collecting input as push and spending it on two
 * angles. Update handles the keys and adds the auto-rotation; LateUpdate adds drag and stick,
 * turns the angles, places the camera and then weakens the push. velocityX is shared by both and
 * is applied once per frame, without a further time factor.
 */
#include "menus/OrbitCamera.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(OrbitCamera)

void OrbitCamera::DeclareSchema(SchemaBuilder<OrbitCamera>& s) {
  s.field("target", &OrbitCamera::target)
      .field("autoRotateOn", &OrbitCamera::autoRotateOn)
      .field("autoRotateReverse", &OrbitCamera::autoRotateReverse)
      .field("autoRotateSpeed", &OrbitCamera::autoRotateSpeed)
      .field("autoRotateSpeedFast", &OrbitCamera::autoRotateSpeedFast)
      .field("distance", &OrbitCamera::distance)
      .field("distanceMin", &OrbitCamera::distanceMin)
      .field("distanceMax", &OrbitCamera::distanceMax)
      .field("speed", &OrbitCamera::speed)
      .field("xSpeed", &OrbitCamera::xSpeed)
      .field("ySpeed", &OrbitCamera::ySpeed)
      .field("yMinLimit", &OrbitCamera::yMinLimit)
      .field("yMaxLimit", &OrbitCamera::yMaxLimit)
      .field("smoothTime", &OrbitCamera::smoothTime)
      .field("collision", &OrbitCamera::collision)
      .field("stickSpeed", &OrbitCamera::stickSpeed);
}

// Adds or removes a single turn before clamping: with limits -20 to 80, an angle of 370 becomes
// 10, while 100 becomes 80.
float OrbitCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

// Takes over the angles the object has in the scene, so that orbiting continues from there. The
// normal speed is stored because Left Shift overwrites autoRotateSpeed.
void OrbitCamera::Start() {
  rkeyActive = autoRotateOn;
  autoRotateValue = 1;
  Vector3 angles = transform().eulerAngles();
  rotationYAxis = angles.y;
  rotationXAxis = angles.x;
  normalAutoRotateSpeed_ = autoRotateSpeed;
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->setFreezeRotation(true);
}

void OrbitCamera::Update() {
  // Uses the direction set at the end of the previous Update, so a change of autoRotateReverse
  // acts one frame later.
  if (autoRotateOn) velocityX += autoRotateSpeed * autoRotateValue * Time::deltaTime;
  if (Input::GetKeyUp(KeyCode::R)) {
    autoRotateOn = !autoRotateOn;
    rkeyActive = autoRotateOn;
  }
  // `faster` lets the switch run once per press. rkeyActive holds the state last chosen with R,
  // which releasing the key restores.
  if (Input::GetKey(KeyCode::LeftShift) && !faster) {
    faster = true;
    autoRotateOn = true;
    autoRotateSpeed = autoRotateSpeedFast;
  }
  if (!Input::GetKey(KeyCode::LeftShift) && faster) {
    faster = false;
    autoRotateSpeed = normalAutoRotateSpeed_;
    autoRotateOn = rkeyActive;
  }
  autoRotateValue = autoRotateReverse ? -1.0f : 1.0f;
}

void OrbitCamera::LateUpdate() {
  if (!target) {
    Log::Warning("Orbit Camera - No Target Set");
    return;
  }
  const std::vector<Touch>& touches = Input::touches();
  if (touches.empty()) {
    lastFinger_ = -1;
  } else {
    const Touch& first = touches[0];
    // A new touch or a different finger only records its position; otherwise the gap between two
    // fingers would count as a drag. With speed and xSpeed at 1, a movement of 10 adds 0.2 degrees
    // of push.
    if (first.fingerId == lastFinger_ && first.phase != TouchPhase::Began) {
      Vector2 d = first.position - lastTouch_;
      velocityX += speed * xSpeed * d.x * 0.02f;
      velocityY += ySpeed * d.y * 0.02f;
    }
    lastFinger_ = first.fingerId;
    lastTouch_ = first.position;
  }
  // The right stick pushes as a steady drag does.
  velocityX += stickSpeed * speed * xSpeed * Input::GetAxis("LookHorizontal") * Time::deltaTime;
  velocityY += stickSpeed * ySpeed * Input::GetAxis("LookVertical") * Time::deltaTime;

  rotationYAxis += velocityX;
  // Positive vertical push lessens the angle at which the camera looks down.
  rotationXAxis -= velocityY;
  rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
  Quaternion rotation = Quaternion::Euler(rotationXAxis, rotationYAxis, 0);
  distance = Mathf::Clamp(distance - Input::mouseScrollDelta().y * 5, distanceMin, distanceMax);
  Vector3 focus = target->position();
  RaycastHit hit;
  if (collision && Physics::Linecast(focus, transform().position(), hit)) distance -= hit.distance;
  // Stepping back along the rotated view direction keeps the target in the centre at every angle.
  transform().SetPositionAndRotation(rotation * Vector3(0, 0, -distance) + focus, rotation);
  // Damping comes after the angles have moved, so fresh push acts in full for one frame. At 1/60 s
  // and smoothTime 2, a push of 3 drops to 2.9.
  float t = Time::deltaTime * smoothTime;
  velocityX = Mathf::Lerp(velocityX, 0, t);
  velocityY = Mathf::Lerp(velocityY, 0, t);
}

}  // namespace ca
