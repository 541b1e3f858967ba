#pragma once
// The real race scene of the game, entered as the menus enter it: the menu
// scene's progress store wakes first over a save folder of the test's own,
// then the race scene loads for a mode and level. The publisher SDK answers
// as a test asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdRequests.h"
#include "ads/PublisherSdk.h"
#include "ads/RewardManager.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/save/SaveCodec.h"
#include "core/save/SaveFile.h"
#include "drive/DrivingControls.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"
#include "race/Timer.h"
#include "support/ObjectPath.h"
#include "support/TempDir.h"

class RealRace : public ::testing::Test {
 protected:
  static constexpr float Frame60 = 1.0f / 60.0f;
  using Mode = ca::MConstants::GAME_MODES;

  void SetUp() override {
    ca::MConstants::isPlayerWin = ca::MConstants::isGameOver = ca::MConstants::isGameStarted = false;
    ca::MConstants::AdditionalTime = 0;
    ca::RewardManager::DropPending();
    ca::AdRequests::Reset();
    ca::Time::timeScale = 1;
    ca::AudioListener::volume = 1;
    ca::Input::Reset();
    ca::DataFolder::Set(data.path());
    ca::DrivingControls::showRewardedVideo = &ca::RewardManager::ShowRewardAD;
  }
  void TearDown() override {
    engine.reset();
    ca::RewardManager::DropPending();
    ca::DrivingControls::showRewardedVideo = nullptr;
    ca::Time::timeScale = 1;
    ca::AudioListener::volume = 1;
    ca::Input::Reset();
  }

  // `store`: whether the menu scene's progress store wakes first.
  void Load(Mode mode, int level, ca::AdAnswer ads = ca::AdAnswer::Reward, bool store = true) {
    ca::MConstants::CurrentGameMode = mode;
    ca::MConstants::CurrentLevelNumber = level;
    engine.reset();
    engine = std::make_unique<ca::Engine>(ca::Engine::Settings{CA_CONTENT_DIR});
    ca::Random::InitState(7);
    ca::PublisherSdk::Start(ads);
    if (store) engine->scenes().loadNow("UIScene");
    engine->scenes().loadNow("Crash_Arena_Env");
  }

  void Frame() { engine->runFrame(Frame60); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / Frame60 + 0.5f); ++i) Frame();
  }
  template <class F>
  bool RunUntil(float seconds, F&& done) {
    for (int i = 0; i < static_cast<int>(seconds / Frame60 + 0.5f); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  static ca::GameObject& Obj(const std::string& path) { return ObjectAt(path); }
  static bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  template <class T>
  static T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  static ca::HudMenuManager& Hud() { return *ca::HudMenuManager::instance; }
  static ca::PlayerDataSerializeable& Record() { return *ca::PlayerDataController::Instance->playerData; }
  // The progress record as the save file on disk holds it.
  ca::PlayerDataSerializeable Saved() const {
    return ca::save::SaveCodec::Decode<ca::PlayerDataSerializeable>(ca::save::SaveFile::Read(data / "GameState.Gd"));
  }

  TempDir data;
  std::unique_ptr<ca::Engine> engine;
};
