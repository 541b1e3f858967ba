// A headless run is a pure function of its inputs: the same drive twice
// gives bit-identical poses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drive/AiCarController.h"
#include "drive/CarController.h"
#include "drive/CarDestruction.h"
#include "drive/LoosePart.h"
#include "drive/VehicleSettings.h"
#include "drive/WaypointsContainer.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "support/TestCar.h"

using namespace ca;

namespace {

// 1,000 physics steps of a driven car weaving between crates and a computer
// driver on a loop; the player's car breaks apart after 300 steps and its
// loose parts fly, settle and leave; every pose float of both cars and the
// crates, and of each loose part every 50 steps while it lasts.
std::vector<float> DriveAThousandSteps() {
  Engine engine;
  VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Drift);
  auto* floor = GameObject::Create("Floor");
  floor->transform().setLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({500, 1, 500});
  std::vector<Rigidbody*> crates;
  for (int i = 0; i < 6; ++i) {
    auto* crate = GameObject::Create("Crate");
    crate->transform().setLocalPosition({static_cast<float>(i % 3) * 2 - 2, 0.5f, 25.0f + i * 4});
    crate->AddComponent<BoxCollider>();
    crates.push_back(crate->AddComponent<Rigidbody>());
    crates.back()->setMass(40);
  }
  CarController* player = BuildTestCar("Player", {0, 0, 0});
  CarController* rival = BuildTestCar("Rival", {20, 0, 0});
  rival->AIController = true;
  auto* path = GameObject::Create("Path")->AddComponent<WaypointsContainer>();
  for (Vector3 p : {Vector3{20, 0, 60}, Vector3{60, 0, 60}, Vector3{60, 0, 0}, Vector3{20, 0, 0}}) {
    auto* w = GameObject::Create("Point");
    w->transform().SetParent(&path->transform(), false);
    w->transform().setLocalPosition(p);
  }
  rival->gameObject().AddComponent<AiCarController>()->waypointsContainer = path;
  auto* wreck = player->gameObject().AddComponent<CarDestruction>();
  wreck->debrisLifetime = 8;
  for (int i = 0; i < 4; ++i) {
    auto* panel = GameObject::Create("Panel");
    panel->transform().SetParent(&player->transform(), false);
    panel->transform().setLocalPosition({i % 2 ? 0.7f : -0.7f, 1.2f, i < 2 ? 1.2f : -1.2f});
    panel->AddComponent<BoxCollider>()->setSize({0.5f, 0.2f, 0.8f});
    wreck->parts.emplace_back(panel);
  }
  std::vector<float> out, parts;
  auto pose = [](Transform& t, std::vector<float>& into) {
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    into.insert(into.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  };
  size_t partsSeen = 0;
  for (int step = 0; step < 1000; ++step) {
    player->input = CarInput{.throttle = 1, .steer = (step / 60) % 2 ? 0.6f : -0.6f, .handbrake = step % 200 < 20 ? 1.0f : 0};
    if (step == 300) wreck->BreakApart();
    engine.runFrame(0.02f);
    if (step % 50 == 0)
      for (LoosePart* part : GameObject::FindObjectsOfType<LoosePart>()) {
        pose(part->transform(), parts);
        ++partsSeen;
      }
  }
  pose(player->transform(), out);
  pose(rival->transform(), out);
  for (Rigidbody* c : crates) pose(c->transform(), out);
  out.insert(out.end(), parts.begin(), parts.end());
  out.push_back(static_cast<float>(partsSeen));
  return out;
}

TEST(Determinism, SameInputsGiveBitIdenticalPosesAfterAThousandSteps) {
  std::vector<float> first = DriveAThousandSteps();
  std::vector<float> second = DriveAThousandSteps();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_GT(first[2], 20.0f) << "the player's car went somewhere";
  EXPECT_GT(first.back(), 4.0f) << "the loose parts were there for a while";
  EXPECT_LT(first.back(), 4.0f * 700 / 50) << "and left before the end";
  VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Racing);
}

// 400 steps of a car weaving between crates, alone or with two more cars far
// away: one on open ground, one driving onto a loose plank (its tyres push a
// moving body) and another car parked on top of that one. The first car's
// poses every 50 steps.
std::vector<float> DriveWithOthersFarAway(bool others) {
  Engine engine;
  auto* floor = GameObject::Create("Floor");
  floor->transform().setLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({800, 1, 800});
  for (int i = 0; i < 4; ++i) {
    auto* crate = GameObject::Create("Crate");
    crate->transform().setLocalPosition({static_cast<float>(i % 2) * 3 - 1.5f, 0.5f, 20.0f + i * 5});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->setMass(40);
  }
  CarController* car = BuildTestCar("Car", {0, 0, 0});
  std::vector<CarController*> driven{car};
  if (others) {
    driven.push_back(BuildTestCar("Open", {-250, 0, 0}));
    auto* plank = GameObject::Create("Plank");
    plank->transform().setLocalPosition({250, 0.1f, 8});
    plank->AddComponent<BoxCollider>()->setSize({4, 0.2f, 6});
    plank->AddComponent<Rigidbody>()->setMass(60);
    driven.push_back(BuildTestCar("OntoPlank", {250, 0, 0}));
    BuildTestCar("Rider", {250, 1.6f, 0});
  }
  std::vector<float> out;
  for (int step = 0; step < 400; ++step) {
    for (CarController* c : driven) c->input = CarInput{.throttle = 0.7f, .steer = (step / 50) % 2 ? 0.5f : -0.5f};
    engine.runFrame(0.02f);
    if (step % 50 == 49) {
      Vector3 p = car->transform().position();
      Quaternion q = car->transform().rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  return out;
}

TEST(Determinism, ACarDrivesBitForBitAsItWouldWithoutCarsFarAway) {
  std::vector<float> alone = DriveWithOthersFarAway(false);
  std::vector<float> among = DriveWithOthersFarAway(true);
  ASSERT_EQ(alone.size(), among.size());
  EXPECT_EQ(std::memcmp(alone.data(), among.data(), alone.size() * sizeof(float)), 0);
  EXPECT_GT(alone[alone.size() - 5], 15.0f) << "it got among the crates";
}

}  // namespace
