#pragma once
// The race fixture scene on the real engine and physics: a test picks mode
// and level as the menus would, loads the scene (optionally after a progress
// store woke), and runs whole physics steps, one per frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "drive/CarController.h"
#include "drive/DrivingControls.h"
#include "drive/VehicleSettings.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "support/ObjectPath.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"
#include "race/LevelsManager.h"
#include "race/Timer.h"
#include "vehicles/VehicleSpawner.h"

class RaceWorld : public ::testing::Test {
 protected:
  static constexpr float Step = 0.02f;  // one physics step per frame
  using Mode = ca::MConstants::GAME_MODES;

  std::unique_ptr<ca::Engine> engine;

  void SetUp() override {
    // The shared state outlives scenes and engines, as in the game.
    ca::MConstants::CurrentLevelNumber = 1;
    ca::MConstants::CurrentGameMode = Mode::MEGA;
    ca::MConstants::isPlayerWin = ca::MConstants::isGameOver = ca::MConstants::isGameStarted = false;
    ca::MConstants::AdditionalTime = 0;
    ca::VehicleSettings::behaviorType = static_cast<int>(ca::BehaviorType::Racing);
    ca::DrivingControls::showRewardedVideo = nullptr;
    ca::Random::InitState(1);
  }
  void TearDown() override {
    engine.reset();
    ca::DrivingControls::showRewardedVideo = nullptr;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
  }

  // Loads the race scene for `mode` and `level`; with `store`, a progress
  // store with a fresh record wakes first (in its own scene, surviving the load).
  void Load(Mode mode, int level, bool store = false, uint32_t seed = 1) {
    ca::MConstants::CurrentGameMode = mode;
    ca::MConstants::CurrentLevelNumber = level;
    engine.reset();
    engine = std::make_unique<ca::Engine>(ca::Engine::Settings{CA_TEST_FIXTURES "/race"});
    ca::Random::InitState(seed);
    if (store) {
      if (dataDir_.empty())
        dataDir_ = std::filesystem::temp_directory_path() / ("ca-race-" + std::to_string(std::random_device{}()));
      ca::DataFolder::Set(dataDir_);
      engine->scenes().loadNow("Store");
    }
    engine->scenes().loadNow("Crash_Arena_Env");
  }
  ca::PlayerDataSerializeable& record() { return *ca::PlayerDataController::Instance->playerData; }

  void Frame() { engine->runFrame(Step); }
  void Run(float seconds) {
    int frames = static_cast<int>(seconds / Step + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Runs frames until `done` holds; the game time it took, or `limit`.
  template <class F>
  float RunUntil(float limit, F&& done) {
    float start = ca::Time::time;
    while (ca::Time::time - start < limit) {
      if (done()) return ca::Time::time - start;
      Frame();
    }
    return limit;
  }

  static ca::GameObject& Obj(const std::string& path) { return ObjectAt(path); }
  static bool Active(const std::string& path) { return Obj(path).activeSelf(); }

  static ca::HudMenuManager& Hud() { return *ca::HudMenuManager::instance; }
  static ca::Timer& Clock() { return *ca::Timer::Instance; }
  static ca::VehicleSpawner& Spawner() { return *ca::VehicleSpawner::instance; }
  static ca::GameObject& PlayerCar() { return *Spawner().player; }
  static ca::CarController& PlayerController() { return *PlayerCar().GetComponent<ca::CarController>(); }
  static ca::Rigidbody& Body(ca::GameObject& car) { return *car.GetComponent<ca::Rigidbody>(); }
  // Moves a car at once, keeping its velocity; trigger volumes notice it after the next step.
  static void Teleport(ca::GameObject& car, ca::Vector3 to) { car.transform().setPosition(to); }

 private:
  std::filesystem::path dataDir_;
};
