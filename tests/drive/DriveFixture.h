#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/CarController.h"
#include "drive/VehicleSettings.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "support/TestCar.h"

// A real engine with a flat floor, and cars built like the game's: a body
// box, four wheel colliders and a car controller on the root.
class DriveTest : public ::testing::Test {
 protected:
  ca::Engine engine;

  void SetUp() override {
    ca::VehicleSettings::behaviorType = static_cast<int>(ca::BehaviorType::Racing);
    ca::VehicleSettings::useTilt = ca::VehicleSettings::useSteeringWheel = false;
    auto* floor = ca::GameObject::Create("Floor");
    floor->transform().setLocalPosition({0, -0.5f, 0});
    floor->AddComponent<ca::BoxCollider>()->setSize({2000, 1, 2000});
  }
  void TearDown() override {
    for (int r : registrations) ca::CarController::RemoveExtension(r);
  }
  // Registers an extension for this test only.
  void AddExtension(int order, ca::CarExtensionFactory make) {
    registrations.push_back(ca::CarController::AddExtension(order, std::move(make)));
  }
  std::vector<int> registrations;

  // Whole physics steps, one per frame.
  void Simulate(float seconds) {
    int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) engine.runFrame(0.02f);
  }
  // Steps until `done` holds or `limit` seconds pass; the seconds it took.
  template <class F>
  float SimulateUntil(float limit, F&& done) {
    for (float t = 0; t < limit; t += 0.02f) {
      if (done()) return t;
      engine.runFrame(0.02f);
    }
    return limit;
  }

  ca::CarController* MakeCar(const std::string& name, ca::Vector3 at = {}, float yaw = 0) {
    return BuildTestCar(name, at, yaw, ca::Vector3{0, 0.45f, 0});
  }
};
