#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Camera.h"

namespace ca {

class CarOrbitCamera;

// The race camera rig: follows the car smoothly from behind and above, and
// widens its view with speed. The orbit view hands the rig to its
// CarOrbitCamera (found on the same object unless set).
class ChaseCamera final : public Behaviour {
  CA_COMPONENT(ChaseCamera)
 public:
  enum class View { ThirdPerson, Orbit };
  static inline SceneSingleton<ChaseCamera> instance;

  Ref<Camera> camera;          // the camera it moves; its own object's when unset
  Ref<GameObject> target;      // the car followed
  Ref<CarOrbitCamera> orbitCamera;
  float distance = 6.5f;       // metres behind the car
  float height = 2.2f;         // metres above it
  float lookHeight = 1.0f;     // metres above the car's origin it looks at
  float heightDamping = 3;     // per second
  float rotationDamping = 4;   // per second
  float minFieldOfView = 60;   // degrees at a standstill
  float maxFieldOfView = 72;   // degrees at fieldOfViewSpeed
  float fieldOfViewSpeed = 160;  // km/h

  void FollowCar(GameObject& car);
  // Back to the third-person follow view, right behind the car.
  void ResetView();
  // Third person and orbit in turn (a camera button).
  void ChangeView();
  View view() const { return view_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void place(float blend);
  View view_ = View::ThirdPerson;
  float yaw_ = 0;
  float heightNow_ = 0;
  bool placed_ = false;
};

}  // namespace ca
