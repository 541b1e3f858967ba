#include "track/SmoothLookAt.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(SmoothLookAt)

void SmoothLookAt::DeclareSchema(SchemaBuilder<SmoothLookAt>& s) {
  s.field("target", &SmoothLookAt::target).field("damping", &SmoothLookAt::damping).field("smooth", &SmoothLookAt::smooth);
}

namespace {
bool LookRotationTo(Vector3 from, Vector3 to, Quaternion& out) {
  Vector3 d = to - from;
  if (d.magnitude() < 1e-5f) return false;  // standing on the target: keep the rotation
  out = Quaternion::LookRotation(d.normalized());
  return true;
}
}  // namespace

void SmoothLookAt::Start() {
  Quaternion look;
  if (target && LookRotationTo(transform().position(), target->position(), look)) transform().setRotation(look);
}

void SmoothLookAt::LateUpdate() {
  if (!target) return;
  Vector3 here = transform().position();
  Quaternion look;
  if (smooth) {
    if (LookRotationTo(here, target->position(), look))
      transform().setRotation(Quaternion::Slerp(transform().rotation(), look, std::clamp(Time::deltaTime * damping, 0.0f, 1.0f)));
    return;
  }
  // Turns the backward axis onto the way to the target's point in the z = 0 plane.
  Vector3 point{target->position().x, target->position().y, 0};
  if (LookRotationTo(point, here, look)) transform().setRotation(look);
}

}  // namespace ca
