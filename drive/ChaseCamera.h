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
// widens its view with speed. When a wall, a rival or anything solid stands
// between the car and the camera, the camera comes in along its arm to just
// short of it at once, and goes back out smoothly once the way is clear. The orbit view hands the rig to its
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
  float clearance = 0.4f;      // metres the camera keeps from what is in the way
  float minArm = 1.0f;         // metres: the arm comes in no shorter
  float armRecovery = 6;       // metres per second the arm goes back out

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
  // How long the arm from `pivot` towards `wanted` may be before it meets
  // something other than the followed car.
  float freeArm(Vector3 pivot, Vector3 wanted) const;
  View view_ = View::ThirdPerson;
  float arm_ = 0;
  float yaw_ = 0;
  float heightNow_ = 0;
  bool placed_ = false;
};

}  // namespace ca
