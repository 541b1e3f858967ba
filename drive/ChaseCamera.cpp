#include "drive/ChaseCamera.h"

#include <cmath>

#include "drive/CarOrbitCamera.h"
#include "engine/math/Mathf.h"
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
      .op("ResetView", &ChaseCamera::ResetView)
      .op("ChangeView", &ChaseCamera::ChangeView);
}

namespace {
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
  placed_ = false;
  if (orbitCamera) orbitCamera->target = &car;
}

void ChaseCamera::ResetView() {
  view_ = View::ThirdPerson;
  if (orbitCamera) orbitCamera->setEnabled(false);
  placed_ = false;
}

void ChaseCamera::ChangeView() {
  if (view_ == View::Orbit || !orbitCamera) {
    ResetView();
    return;
  }
  view_ = View::Orbit;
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
  transform().setPosition(at);
  transform().LookAt(carPos + Vector3::up() * lookHeight);
  if (Camera* cam = camera.get()) {
    float kmh = 0;
    if (auto* body = target->GetComponent<Rigidbody>()) kmh = body->velocity().magnitude() * 3.6f;
    cam->fieldOfView = Mathf::Lerp(minFieldOfView, maxFieldOfView, kmh / std::max(fieldOfViewSpeed, 1.0f));
  }
}

}  // namespace ca
