/*
 * Places the camera behind a car while the third-person view is on: yaw and height ease towards
 * the car's, then the arm from a pivot above the car is shortened where something blocks it.
 * Clearing placed_ makes the next late update snap instead of ease. In the orbit view this code
 * leaves the transform alone, and CarOrbitCamera, enabled together with the change of view_, moves
 * its own.
 */
#include "drive/ChaseCamera.h"

#include <cmath>

#include "drive/CarOrbitCamera.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(ChaseCamera)

void ChaseCamera::DeclareSchema(SchemaBuilder<ChaseCamera>& s) {
  s.field("camera", &ChaseCamera::camera)
      .field("target", &ChaseCamera::target)
      .field("orbitCamera", &ChaseCamera::orbitCamera)
      .field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("lookHeight", &ChaseCamera::lookHeight)
      .field("heightDamping", &ChaseCamera::heightDamping)
      .field("rotationDamping", &ChaseCamera::rotationDamping)
      .field("minFieldOfView", &ChaseCamera::minFieldOfView)
      .field("maxFieldOfView", &ChaseCamera::maxFieldOfView)
      .field("fieldOfViewSpeed", &ChaseCamera::fieldOfViewSpeed)
      .field("clearance", &ChaseCamera::clearance)
      .field("minArm", &ChaseCamera::minArm)
      .field("armRecovery", &ChaseCamera::armRecovery)
      .op("ResetView", &ChaseCamera::ResetView)
      .op("ChangeView", &ChaseCamera::ChangeView);
}

namespace {
// Measured from +z towards +x: a forward of (1, 0, 0) gives 90.
float YawOf(Vector3 forward) { return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg; }
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return d;
}
}  // namespace

void ChaseCamera::Awake() {
  instance.claim(*this);
  if (!camera) camera = GetComponent<Camera>();
  if (!orbitCamera) orbitCamera = GetComponent<CarOrbitCamera>();
}

void ChaseCamera::FollowCar(GameObject& car) {
  target = &car;
  // Without this the camera would sweep across the world from the old car to the new one.
  placed_ = false;
  if (orbitCamera) orbitCamera->target = &car;
}

void ChaseCamera::ResetView() {
  view_ = View::ThirdPerson;
  if (orbitCamera) orbitCamera->setEnabled(false);
  placed_ = false;
}

void ChaseCamera::ChangeView() {
  // With no orbit camera to switch to, the call only snaps the view back behind the car.
  if (view_ == View::Orbit || !orbitCamera) {
    ResetView();
    return;
  }
  view_ = View::Orbit;
  // `target` is a public field and may have been set without FollowCar, so it is handed over again
  // here.
  orbitCamera->target = target;
  orbitCamera->setEnabled(true);
}

void ChaseCamera::LateUpdate() {
  if (!target || view_ != View::ThirdPerson) return;
  // The first frame after a new target or a reset snaps behind the car.
  place(placed_ ? Time::deltaTime : -1);
  placed_ = true;
}

void ChaseCamera::place(float dt) {
  Transform& car = target->transform();
  Vector3 carPos = car.position();
  Vector3 forward = car.forward();
  forward.y = 0;
  // A car pointing straight up or down has no heading on the ground, so the last yaw is kept.
  float wantedYaw = forward.sqrMagnitude() > 1e-6f ? YawOf(forward) : yaw_;
  float wantedHeight = carPos.y + height;
  if (dt < 0) {
    yaw_ = wantedYaw;
    heightNow_ = wantedHeight;
  } else {
    yaw_ += DeltaAngle(yaw_, wantedYaw) * Mathf::Clamp01(rotationDamping * dt);
    heightNow_ = Mathf::Lerp(heightNow_, wantedHeight, heightDamping * dt);
  }
  Vector3 behind = Quaternion::AngleAxis(yaw_, Vector3::up()) * Vector3::back() * distance;
  Vector3 at = carPos + behind;
  at.y = heightNow_;
  Vector3 pivot = carPos + Vector3::up() * lookHeight;
  float full = Vector3::Distance(pivot, at);
  float free = freeArm(pivot, at);
  // In at once, so nothing is ever seen from inside; out gently, so a post flashing by does not jerk the view.
  arm_ = dt < 0 || free < arm_ ? free : Mathf::MoveTowards(arm_, free, armRecovery * dt);
  // Scaling the whole offset lowers the camera as well as bringing it in: an arm of 3 out of 6
  // puts it halfway to the pivot.
  if (full > 1e-4f) at = pivot + (at - pivot) * (arm_ / full);
  transform().setPosition(at);
  transform().LookAt(pivot);
  if (Camera* cam = camera.get()) {
    float kmh = 0;
    if (auto* body = target->GetComponent<Rigidbody>()) kmh = body->velocity().magnitude() * 3.6f;
    cam->fieldOfView = Mathf::Lerp(minFieldOfView, maxFieldOfView, kmh / std::max(fieldOfViewSpeed, 1.0f));
  }
}

float ChaseCamera::freeArm(Vector3 pivot, Vector3 wanted) const {
  Vector3 d = wanted - pivot;
  float full = d.magnitude();
  if (full < 1e-4f) return full;
  Vector3 dir = d / full;
  const Transform& car = target->transform();
  Vector3 from = pivot;
  // The followed car's own colliders do not count: look past them (twice at most).
  for (int tries = 0; tries < 3; ++tries) {
    RaycastHit hit;
    float walked = Vector3::Distance(pivot, from);
    if (!Physics::Linecast(from, wanted, hit, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) return full;
    bool own = hit.collider && hit.collider->transform().IsChildOf(car);
    // With a clearance of 0.3, a wall 4 m from the pivot leaves an arm of 3.7. The inner min keeps
    // the lower bound from passing the upper one when the full arm is shorter than minArm.
    if (!own) return std::clamp(walked + hit.distance - clearance, std::min(minArm, full), full);
    // Starts the next cast 5 cm beyond the surface just hit, so that it is not found again;
    // `walked` adds the stretch already covered.
    from = hit.point + dir * 0.05f;
  }
  return full;
}

}  // namespace ca
