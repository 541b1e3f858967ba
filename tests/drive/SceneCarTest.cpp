// A car written as a prefab in a scene file, and the same drive after the
// scene is loaded again: each load starts a fresh physics world.
#include <gtest/gtest.h>

#include <cstring>

#include "drive/CarController.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

// Loads a car and a track from JSON, drives for five seconds, loads the scene again and repeats
// the drive, then compares the two end poses bit for bit. The track refers to the prefab by name,
// and the drive looks the car up by its object name, so "Car" has to match in all these places.
// Paths such as "./FL" tie the controller to its child wheels.
constexpr const char* kCar = R"({
  "name": "Car",
  "components": [
    {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.45, 0], "automaticCenterOfMass": false},
    {"type": "CarController", "maxSpeed": 160, "wheelDrive": "AllWheels",
     "FrontLeftWheelCollider": "./FL", "FrontRightWheelCollider": "./FR",
     "RearLeftWheelCollider": "./RL", "RearRightWheelCollider": "./RR"}
  ],
  "children": [
    {"name": "Body", "position": [0, 0.8, 0], "components": [{"type": "BoxCollider", "size": [1.8, 0.7, 4.2]}]},
    {"name": "FL", "position": [-0.8, 0.6, 1.35], "components": [{"type": "WheelCollider", "radius": 0.35}]},
    {"name": "FR", "position": [0.8, 0.6, 1.35], "components": [{"type": "WheelCollider", "radius": 0.35}]},
    {"name": "RL", "position": [-0.8, 0.6, -1.35], "components": [{"type": "WheelCollider", "radius": 0.35}]},
    {"name": "RR", "position": [0.8, 0.6, -1.35], "components": [{"type": "WheelCollider", "radius": 0.35}]}
  ]
})";

// The ramp is 12 m long, so a tilt of 12 degrees moves its ends about 1.25 m down and up (6 × sin
// 12°). The low end sinks below the floor's surface, and the car meets a slope instead of a step.
constexpr const char* kTrack = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"name": "Ramp", "position": [0, 0, 40], "rotation": [-12, 0, 0],
   "components": [{"type": "BoxCollider", "size": [8, 1, 12]}]},
  {"prefab": "Car"}
]})";

// Position, then rotation, as plain floats in one array. There is no padding, so a byte comparison
// sees nothing but the values.
struct Pose7 {
  float v[7];
};

Pose7 DriveFiveSeconds() {
  // The car is looked up on each call because a reload replaces the object, and a pointer kept
  // from the first drive would be stale.
  auto* car = GameObject::Find("Car")->GetComponent<CarController>();
  car->input.throttle = 1;
  for (int i = 0; i < 250; ++i) Engine::get().runFrame(0.02f);
  Vector3 p = car->transform().position();
  Quaternion q = car->transform().rotation();
  return {{p.x, p.y, p.z, q.x, q.y, q.z, q.w}};
}

TEST(SceneCar, DrivesFromItsSceneFileAndAgainTheSameAfterAReload) {
  TempContent content;
  content.prefab("Car", kCar);
  content.scene("Track", kTrack);
  content.file("scenes/build.json", R"({"scenes": ["Track"]})");
  // The content is declared before the engine and so is destroyed after it, which keeps it alive
  // for as long as the engine runs.
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("Track");
  auto* car = GameObject::Find("Car")->GetComponent<CarController>();
  ASSERT_EQ(car->wheels().size(), 4u);
  EXPECT_EQ(car->wheelDrive, WheelDrive::AllWheels);
  Pose7 first = DriveFiveSeconds();
  EXPECT_GT(first.v[2], 30.0f) << "drove up the ramp and beyond";

  SceneManager::LoadScene("Track");
  // The old car uses up this frame, as the load comes at its end. The new car therefore starts its
  // 250 steps as fresh as the first one did.
  engine.runFrame(0.02f);  // the load happens at the end of this frame
  Pose7 second = DriveFiveSeconds();
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0) << "a reloaded scene starts afresh";
}

}  // namespace
