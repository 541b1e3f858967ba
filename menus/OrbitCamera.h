#pragma once
#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"

namespace ca {

// The off-road garage's camera: orbits `target` as the player drags (a finger
// or the mouse) or pushes the right stick, zooms with the scroll wheel
// within distanceMin..distanceMax, turns on its own while auto-rotation is
// on (R switches it, Left Shift turns fast while held), and eases out of
// every push.
class OrbitCamera : public Behaviour {
  CA_COMPONENT(OrbitCamera)
 public:
  Ref<Transform> target;
  bool autoRotateOn = false;
  bool autoRotateReverse = false;
  float autoRotateSpeed = 1;      // degrees of push per second
  float autoRotateSpeedFast = 5;  // the same while Left Shift is held
  float distance = 1.5f;          // from the target
  float distanceMin = 1, distanceMax = 3;
  float speed = 1;
  float xSpeed = 1, ySpeed = 1;
  float yMinLimit = -20, yMaxLimit = 80;  // degrees the camera looks down (positive) or up
  float smoothTime = 2;  // how fast a push dies away
  bool collision = false;  // come closer when something stands between the target and the camera
  // Degrees of push per second at full tilt of the right stick.
  float stickSpeed = 120;

  float rotationYAxis = 0, rotationXAxis = 0;  // degrees
  float velocityX = 0, velocityY = 0;
  float autoRotateValue = 1;
  bool faster = false;
  bool rkeyActive = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The angle brought within one turn either way, then clamped to min..max.
  static float ClampAngle(float angle, float min, float max);

 private:
  float normalAutoRotateSpeed_ = 1;
  // Where the first touch was last frame: its movement since is the drag.
  int lastFinger_ = -1;
  Vector2 lastTouch_;
};

}  // namespace ca
