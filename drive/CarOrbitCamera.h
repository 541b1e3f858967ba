#pragma once
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The race scene's orbit view: a finger dragged across the screen swings the
// camera rig around the car, the scroll wheel moves it nearer or farther.
class CarOrbitCamera final : public Behaviour {
  CA_COMPONENT(CarOrbitCamera)
 public:
  // Runs each time an orbit camera is switched on; the game shows its camera
  // tutorial from here.
  static inline std::function<void(CarOrbitCamera&)> onEnabled;

  Ref<GameObject> target;
  float distance = 7;         // metres
  float minDistance = 3, maxDistance = 15;
  float degreesPerPixel = 0.3f;
  float minPitch = -10, maxPitch = 75;  // degrees
  float yaw = 0, pitch = 20;  // degrees

  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool dragging_ = false;
  float lastX_ = 0, lastY_ = 0;
};

}  // namespace ca
