// The shared game state, its state-dump sections and the scene start hook.
#include <gtest/gtest.h>

#include "ads/AntiaddictionComponent.h"
#include "ads/GameScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/save/SaveCodec.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/StateDump.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

using namespace ca;
using json = nlohmann::json;

namespace {

// Checks the state that outlives single objects: static game constants, the store's record in the
// state dump, and the panels hidden when a game scene starts. The first test reads the constants
// at their initial values, so it relies on nothing having changed them earlier in the process.
TEST(MConstants, StartsInMegaModeAtLevelOneAndDumpsEveryField) {
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MEGA);
  EXPECT_EQ(static_cast<int>(MConstants::GAME_MODES::FREE), 0);
  EXPECT_EQ(static_cast<int>(MConstants::GAME_MODES::LEVEL), 1);
  EXPECT_EQ(static_cast<int>(MConstants::GAME_MODES::MEGA), 2);
  const json expected = {
      {"CurrentLevelNumber", 1},
      {"isPlayerWin", false},
      {"Env_1", "Crash_Arena_Env"},
      {"Env_2", "Crash_Arena_Env"},
      {"Env_3", "Crash_Arena_Env"},
      {"RATE_US", "https://play.google.com/store/apps/details?id=com.crasharena.game"},
      {"isGameOver", false},
      {"isGameStarted", false},
      {"AdditionalTime", 0.0},
      {"CurrentGameMode", "MEGA"},
  };
  // Comparing the whole section makes an added or dropped field fail too, not just a changed
  // value.
  EXPECT_EQ(StateDump::Collect()["MConstants"], expected);

  MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
  // 20.5 has an exact binary form, so the float compares equal to the double in the dump.
  MConstants::AdditionalTime = 20.5f;
  json changed = StateDump::Collect()["MConstants"];
  EXPECT_EQ(changed["CurrentGameMode"], "FREE");
  EXPECT_EQ(changed["AdditionalTime"], 20.5);
  // These are statics shared by the whole process, so they are put back for tests that run later.
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MEGA;
  MConstants::AdditionalTime = 0;
}

TEST(PlayerDataDump, IsNullWithoutAStoreAndTheRecordOnceOneWoke) {
  TempDir data;
  DataFolder::Set(data.path());
  {
    Engine engine{Engine::Settings{CA_CONTENT_DIR}};
    // The engine alone brings no store. It arrives with the scene loaded next.
    EXPECT_TRUE(StateDump::Collect()["playerData"].is_null());
    engine.scenes().loadNow("UIScene");
    PlayerDataController::Instance->playerData->StarsList[2] = 3;
    EXPECT_EQ(StateDump::Collect()["playerData"], json(save::SaveCodec::ToJson(*PlayerDataController::Instance->playerData)));
    // The change was never saved, so the dump must come from the live record and not from the
    // file.
    EXPECT_EQ(StateDump::Collect()["playerData"]["StarsList"][2], 3);
  }
  // The block has destroyed the engine and its store with it, and the dump must not reach for the
  // old record.
  EXPECT_TRUE(StateDump::Collect()["playerData"].is_null());
}

TEST(GameScene, HidesTheServicesLoadingPanelAndLogWhenItStarts) {
  Engine engine;
  GameObject* services = GameObject::Create("Services");
  GameObject* panel = GameObject::Create("LoadingPanel");
  GameObject* log = GameObject::Create("LogCanvas");
  auto* anti = services->AddComponent<AntiaddictionComponent>();
  anti->loadingPanel = panel;
  anti->logCanvas = log;
  GameObject::Create("Scene")->AddComponent<GameScene>();
  // Adding the component hides nothing yet. The hiding happens in the frame run below.
  EXPECT_TRUE(panel->activeSelf());
  engine.runFrame(1 / 60.f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(log->activeSelf());
  // Only the two linked objects are switched off, while the object carrying the services stays
  // active.
  EXPECT_TRUE(services->activeSelf());
}

TEST(GameScene, StartsQuietlyWithoutPublisherServices) {
  Engine engine;
  GameObject::Create("Scene")->AddComponent<GameScene>();
  engine.runFrame(1 / 60.f);
  EXPECT_FALSE(AntiaddictionComponent::instance);
}

}  // namespace
