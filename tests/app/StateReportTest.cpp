// The --dump-state report shows a watched object's settings as they stand.
#include <gtest/gtest.h>

#include <cstring>

#include "app/StateReport.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "support/TestCar.h"

using namespace ca;

namespace {

TEST(StateReport, AWatchedWheelModelStandsWhereAWindowWouldShowIt) {
  Engine engine;
  auto* floor = GameObject::Create("Floor");
  floor->transform().setLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
  CarController* car = BuildTestCar("Car", {}, 0, Vector3{0, 0.45f, 0});
  WheelModel* follows = AddWheelModel(*car, "FL");
  car->input = CarInput{.throttle = 1, .steer = 0.5f};
  for (int i = 0; i < 60; ++i) engine.runFrame(0.02f);
  // Nothing moved since the frame's models were placed: where a window shows it now.
  Vector3 p;
  Quaternion q;
  follows->wheel->GetWorldPose(p, q);
  Vector3 local = car->transform().InverseTransformPoint(p);

  nlohmann::json report = StateReport({"Car/FLModel"});
  const nlohmann::json& transform = report["watch"]["Car/FLModel"]["components"][0];
  ASSERT_EQ(transform["type"], "Transform");
  Vector3 shown{transform["localPosition"][0].get<float>(), transform["localPosition"][1].get<float>(),
                transform["localPosition"][2].get<float>()};
  EXPECT_EQ(std::memcmp(&shown, &local, sizeof local), 0) << shown.x << " " << shown.y << " " << shown.z;
}

}  // namespace
