// The autopilot driving the real race scene: it waits for the release,
// recovers a car on its roof or against a wall, takes a time bonus, and lets
// go of the controls when the run is over.
#include <gtest/gtest.h>

#include <cmath>

#include "app/RunChoice.h"
#include "core/MConstants.h"
#include "drive/CarController.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "hud/HudMenuManager.h"
#include "vehicles/Autopilot.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using ca::MConstants;

class AutopilotRun : public ::testing::Test {
 protected:
  void SetUp() override { ca::Autopilot::engaged = true; }
  void TearDown() override {
    ca::Autopilot::engaged = false;
    ca::Input::Reset();
  }
  void start(int level) {
    ca::Random::InitState(0);
    ca::RunChoice run{MConstants::GAME_MODES::LEVEL, level, std::nullopt};
    run.applyBeforeLoad();
    engine.scenes().loadNow(ca::RunChoice::RaceScene);
    ASSERT_FALSE(run.applyAfterLoad());
    engine.runFrame(kFrame);
  }
  ca::CarController& car() { return *ca::VehicleSpawner::instance->player->GetComponent<ca::CarController>(); }
  ca::Vector3 position() { return car().transform().position(); }
  // Frames until `done` holds; false when `seconds` pass first.
  template <class F>
  bool runUntil(float seconds, F&& done) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      engine.runFrame(kFrame);
    }
    return done();
  }
  bool resultShown() {
    auto* hud = ca::HudMenuManager::instance.get();
    return hud && hud->gameOverMenu && hud->gameOverMenu->activeInHierarchy();
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  ca::Engine engine{ca::Engine::Settings{CA_CONTENT_DIR}};
};

TEST_F(AutopilotRun, DrivesOnlyWhileSwitchedOnAndLetsGoWhenTheRunIsOver) {
  ca::Autopilot::engaged = false;
  start(2);  // no story camera: released at once
  ASSERT_TRUE(MConstants::isGameStarted);
  runUntil(1, [] { return false; });  // it settles on its springs
  ca::Vector3 parked = position();
  runUntil(3, [] { return false; });
  EXPECT_LT((position() - parked).magnitude(), 0.2f) << "nobody drives the car";

  ca::Autopilot::engaged = true;
  ASSERT_TRUE(runUntil(60, [&] { return resultShown(); }));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(ca::Input::GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(ca::Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(AutopilotRun, ACarOnItsRoofGoesBackToTheStartLineAndStillFinishes) {
  start(2);
  ASSERT_TRUE(runUntil(20, [&] { return position().z > 60; }));
  // Upside down where it is, at rest.
  car().rigid()->setVelocity({});
  car().rigid()->setAngularVelocity({});
  car().transform().setPosition(position() + ca::Vector3{0, 1.5f, 0});
  car().transform().setRotation(ca::Quaternion::Euler(0, 0, 180));
  // The reset puts it 3 units above one of the level's start points.
  EXPECT_TRUE(runUntil(6, [&] { return std::hypot(std::fabs(position().x) - 3, position().z) < 1.0f; }));
  EXPECT_TRUE(runUntil(90, [&] { return resultShown(); }));
  EXPECT_TRUE(MConstants::isPlayerWin);
}

TEST_F(AutopilotRun, BacksOutWhenAWallStopsIt) {
  start(2);
  ca::Vector3 p = position();
  auto* wall = ca::GameObject::Create("Wall");
  wall->transform().setLocalPosition(p + ca::Vector3{0, 1, 8});
  wall->AddComponent<ca::BoxCollider>()->setSize({14, 3, 1});
  float slowest = 0;
  runUntil(8, [&] {
    slowest = std::min(slowest, car().forwardSpeed());
    return slowest < -3;
  });
  EXPECT_LT(slowest, -3) << "the car reversed away from the wall";
  EXPECT_LT(position().z, p.z + 8);
}

TEST_F(AutopilotRun, TakesTheTimeBonusWhenTheZoneOffersIt) {
  start(3);  // a timed mission with a time-check zone
  float budget = MConstants::AdditionalTime;
  EXPECT_TRUE(runUntil(60, [&] { return MConstants::AdditionalTime > budget; }));
  EXPECT_FLOAT_EQ(MConstants::AdditionalTime, budget + 20);
  EXPECT_FALSE(ca::HudMenuManager::instance->UiText->activeSelf());
}

}  // namespace
