/*
 * Gives each ad test a fresh engine over temporary content and resets the static ad state, which
 * would otherwise carry over from one test to the next. StartSdk has to come before Receiver and
 * NativeCalls, because both go through PublisherSdk::Ad.
 */
#pragma once
// An engine with the publisher SDK started as a run starts it, and two
// small scenes to change between.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdRequests.h"
#include "ads/AutoAdSettings.h"
#include "ads/PublisherSdk.h"
#include "ads/RewardManager.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/NativeMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TempContent.h"

class AdsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("First", R"({"objects": [{"name": "Thing"}]})");
    content.scene("Second", R"({"objects": [{"name": "Other"}]})");
    content.file("scenes/build.json", R"({"scenes": ["First", "Second"]})");
    ca::RewardManager::DropPending();
    ca::AdRequests::Reset();
    ca::AutoAdSettings::Platform = ca::AutoAdSettings::VIVO;
    engine = std::make_unique<ca::Engine>(ca::Engine::Settings{content.dir()});
    engine->scenes().loadNow("First");
  }
  void TearDown() override {
    engine.reset();
    ca::RewardManager::DropPending();
    // Time scale is static, so a test that slows the game would slow the tests after it.
    ca::Time::timeScale = 1;
  }

  ca::AdComponent& StartSdk(ca::AdAnswer answer) { return ca::PublisherSdk::Start(answer); }
  ca::NativeMsgReceiver& Receiver() { return *ca::PublisherSdk::Ad->NativeMsgReceiver(); }
  // A method that was never called reads as 0, because the lookup creates its entry.
  int NativeCalls(const std::string& method) { return ca::PublisherSdk::Ad->nativeCalls[method]; }
  void Frame(float dt = 1.0f / 60.0f) { engine->runFrame(dt); }
  // LoadScene only asks for the change; the frame carries it out, so the new scene is in place on
  // return.
  void ChangeScene(const std::string& name) {
    ca::SceneManager::LoadScene(name);
    Frame();
  }

  TempContent content;
  std::unique_ptr<ca::Engine> engine;
};
