/*
 * Adds up the finger's changes of angle around the wheel's centre, so the wheel can turn past half
 * a circle and does not jump to where it is first touched.
 */
#include "drive/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(SteeringWheel)

void SteeringWheel::DeclareSchema(SchemaBuilder<SteeringWheel>& s) {
  s.field("maxAngle", &SteeringWheel::maxAngle).field("returnSpeed", &SteeringWheel::returnSpeed);
}

float SteeringWheel::fingerAngle(const PointerEvent& e) const {
  Vector2 d{e.position.x - e.rect.center().x, e.position.y - e.rect.center().y};
  return std::atan2(d.x, d.y) * Mathf::Rad2Deg;  // clockwise from straight up
}

void SteeringWheel::OnPointerDown(const PointerEvent& e) {
  held_ = true;
  lastFinger_ = fingerAngle(e);
}

void SteeringWheel::OnDrag(const PointerEvent& e) {
  if (!held_) return;
  float now = fingerAngle(e);
  float delta = now - lastFinger_;
  // atan2 jumps at the bottom: from 170 to -170 degrees the difference is -340, which becomes a
  // turn of 20.
  if (delta > 180) delta -= 360;  // across the bottom of the wheel
  if (delta < -180) delta += 360;
  // Kept up even at the stop, so turning back moves the wheel at once.
  lastFinger_ = now;
  angle = std::clamp(angle + delta, -maxAngle, maxAngle);
}

void SteeringWheel::Update() {
  if (!held_) angle = Mathf::MoveTowards(angle, 0.0f, returnSpeed * Time::deltaTime);
  transform().setLocalRotation(Quaternion::AngleAxis(-angle, Vector3::forward()));
}

void SteeringWheel::OnDisable() {
  held_ = false;
  angle = 0;
}

}  // namespace ca
