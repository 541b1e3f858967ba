/*
 * Films a car with the ramp's camera and then gives the view back. OnTriggerEnter picks the
 * subject, SwitchCamera swaps the cameras, and a delayed ResetCamera undoes the swap.
 * isCameraSwitched spans that time and turns away new entries.
 */
#include "track/RampController.h"

#include "core/MConstants.h"
#include "drive/ChaseCamera.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "drive/CarLookup.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

CA_REGISTER_COMPONENT(RampController)

void RampController::DeclareSchema(SchemaBuilder<RampController>& s) {
  s.field("camera", &RampController::camera)
      .field("smooth", &RampController::smooth)
      .field("isVehicleSwitcher", &RampController::isVehicleSwitcher)
      .field("currentCarController", &RampController::currentCarController)
      .field("isFinishPoint", &RampController::isFinishPoint)
      .op("ResetCamera", &RampController::ResetCamera);
}

namespace {
// Prefers the camera set on the chase camera's own field, then one on its object; null when there
// is no chase camera, so callers must check.
Camera* ChaseCameraComponent() {
  ChaseCamera* chase = ChaseCamera::instance.get();
  if (!chase) return nullptr;
  return chase->camera ? chase->camera.get() : chase->GetComponent<Camera>();
}
}  // namespace

void RampController::Awake() {
  if (camera) camera->SetActive(false);
}

void RampController::SwitchCamera(GameObject& subject) {
  // RampTrigger calls this too; returning here keeps the first subject and avoids a second delayed
  // ResetCamera.
  if (isCameraSwitched) return;
  isCameraSwitched = true;
  if (camera) camera->SetActive(true);
  if (smooth) {
    // Set before enabling, so the look-at does not start on the subject of an earlier film.
    smooth->target = &subject.transform();
    smooth->setEnabled(true);
  }
  if (Camera* chase = ChaseCameraComponent()) chase->setEnabled(false);
  Invoke("ResetCamera", FilmSeconds);
}

void RampController::ResetCamera() {
  isCameraSwitched = false;
  // Puts time back to normal speed whatever the scale was before.
  Time::timeScale = 1;
  if (camera) camera->SetActive(false);
  if (smooth) smooth->setEnabled(false);
  if (Camera* chase = ChaseCameraComponent()) chase->setEnabled(true);
}

void RampController::OnTriggerEnter(Collider& other) {
  if (!CarOf(other) || isCameraSwitched) return;
  if (isVehicleSwitcher) {
    std::vector<CarController*> cars;
    for (const Ref<CarController>& c : currentCarController)
      if (c) cars.push_back(c.get());
    if (cars.empty()) {
      Log::Warning("RampController " + gameObject().name + ": a switching ramp without cars to hand over");
      return;
    }
    // The upper bound is left out: three cars give an index of 0 to 2. The empty check above keeps
    // this range valid.
    CarController& next = *cars[Random::Range(0, static_cast<int>(cars.size()))];
    // Films the car being handed over, not the one that entered.
    SwitchCamera(next.gameObject());
    if (VehicleSpawner* spawner = VehicleSpawner::instance.get())
      spawner->switchVehicle(next);
    else
      Log::Error("RampController " + gameObject().name + ": no vehicle spawner to switch the car");
  } else {
    SwitchCamera(other.gameObject());
  }
  if (isFinishPoint) MConstants::isPlayerWin = true;
}

}  // namespace ca
