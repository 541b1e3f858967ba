#pragma once
#include <vector>

#include "drive/CarController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "track/SmoothLookAt.h"

namespace ca {

// A ramp with its own camera: a car entering the ramp's trigger is filmed
// by that camera for a few seconds instead of the chase camera. A switching
// ramp hands the player one of its standing cars and films that one; a
// finish ramp marks the run as won.
class RampController : public Behaviour {
  CA_COMPONENT(RampController)
 public:
  static constexpr float FilmSeconds = 4.0f;

  Ref<GameObject> camera;       // the ramp's own camera
  Ref<SmoothLookAt> smooth;     // the look-at on that camera
  bool isVehicleSwitcher = false;
  std::vector<Ref<CarController>> currentCarController;  // cars standing in the scene
  bool isFinishPoint = false;

  bool isCameraSwitched = false;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  // Films `subject` with the ramp camera unless it films already.
  void SwitchCamera(GameObject& subject);
  void ResetCamera();
};

}  // namespace ca
