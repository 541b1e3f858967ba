// Whole runs of the real game as a player starts them from the command line,
// checked from the outside: the car the save chose, the end of the run, the
// save file afterwards, a lap race against rivals, and a car bought in the
// garage driving the race.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/RunChoice.h"
#include "core/MConstants.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "hud/HudMenuManager.h"
#include "race/Level.h"
#include "race/LevelsManager.h"
#include "support/Program.h"
#include "support/TempDir.h"
#include "vehicles/Autopilot.h"
#include "vehicles/VehicleSpawner.h"

namespace {

nlohmann::json JsonOf(const ProgramResult& r) {
  size_t brace = r.out.find('{');
  return brace == std::string::npos ? nlohmann::json() : nlohmann::json::parse(r.out.substr(brace), nullptr, false);
}

TEST(EndToEnd, ALevelRunDrivesTheSavedCarWinsAndLeavesASaveTheToolReads) {
  TempDir data;
  std::string dataDir = "--data-dir '" + data.path().string() + "'";
  std::string save = (data / "GameState.Gd").string();

  // The first start writes the default save; the garage then chose car 2.
  ASSERT_EQ(RunProgram("--headless --mode LEVEL --frames 1 " + dataDir).code, 0);
  ProgramResult shown = RunProgram("save show '" + save + "'");
  ASSERT_EQ(shown.code, 0) << shown.why();
  nlohmann::json record = JsonOf(shown);
  record["CurrentSelectedVehicle"] = 2;
  record["CarsList"][1]["isLocked"] = false;
  std::ofstream(data / "chosen.json") << record.dump();
  ProgramResult written = RunProgram("save write '" + save + "' < '" + (data / "chosen.json").string() + "'");
  ASSERT_EQ(written.code, 0) << written.why();

  ProgramResult run = RunProgram("--headless --mode LEVEL --level 1 --autopilot --seed 0 --seconds 45 --dump-state " + dataDir);
  ASSERT_EQ(run.code, 0) << run.why();
  nlohmann::json dump = JsonOf(run);
  ASSERT_TRUE(dump.is_object()) << run.out;
  EXPECT_EQ(dump["race"]["playerCar"], "Car2");
  EXPECT_EQ(dump["MConstants"]["isPlayerWin"], true);
  EXPECT_EQ(dump["race"]["resultPanel"], true);
  ASSERT_TRUE(dump["playerData"].is_object()) << "a --mode run has the progress store";

  ProgramResult after = RunProgram("save show '" + save + "'");
  ASSERT_EQ(after.code, 0) << after.why();
  nlohmann::json kept = JsonOf(after);
  EXPECT_EQ(kept["CurrentSelectedVehicle"], 2);
  EXPECT_EQ(kept["PlayerGold"], dump["playerData"]["PlayerGold"]);
  EXPECT_EQ(kept["StarsList"], dump["playerData"]["StarsList"]);
}

// A player's first evening: from the main menu through the garage, the mode
// and the level choice into level 1, which the autopilot wins; the result
// screen's MENU comes back to the main menu with the reward shown, and the
// level buttons have level 2 open. The save file holds the same.
TEST(EndToEnd, FromTheMainMenuThroughAWonLevelBackToTheMainMenu) {
  TempDir data;
  // The main menu's PLAY, the garage's next, the level mode: the level buttons.
  const std::string toTheLevels = "frames 2\n"
                                  "tap MenuCanvas/Menus/MainMenu/Play\n"
                                  "frames 2\n"
                                  "tap MenuCanvas/Menus/Garage/Next\n"
                                  "frames 2\n"
                                  "tap MenuCanvas/Menus/ModeSelection/Mode2\n"
                                  "frames 2\n";
  std::ofstream(data / "evening.script") << toTheLevels
                                         << "tap MenuCanvas/Menus/EnvironmentSelection/Levels/Level01/Current\n"
                                            "wait 60\n"  // the win and the result screen
                                            "tap HUD/ResultPanel/Card/Menu\n"
                                            "frames 5\n"
                                            "quit\n";
  std::string levels = "MenuCanvas/Menus/EnvironmentSelection/Levels/";
  ProgramResult run = RunProgram("--headless --seed 0 --autopilot --dump-state --data-dir '" + data.path().string() +
                                 "' --script '" + (data / "evening.script").string() + "'");
  ASSERT_EQ(run.code, 0) << run.why();
  EXPECT_EQ(run.err.find("no active object there"), std::string::npos) << "every tap found its control:\n" << run.err;
  nlohmann::json dump = JsonOf(run);
  ASSERT_TRUE(dump.is_object()) << run.out;
  EXPECT_EQ(dump["scene"], "UIScene");
  EXPECT_EQ(dump["menus"]["menu"], "MAIN_MENU");
  EXPECT_EQ(dump["menus"]["history"], nlohmann::json::array({"MAIN_MENU"})) << "a fresh history after the race";
  const nlohmann::json& record = dump["playerData"];
  ASSERT_TRUE(record.is_object());
  int gold = record["PlayerGold"].get<int>();
  EXPECT_TRUE(gold >= 300 + 100 && gold <= 300 + 149) << "the menu scene's 300 and a level win's reward: " << gold;
  EXPECT_EQ(dump["menus"]["gold"], std::to_string(gold)) << "the main menu shows the new gold";
  EXPECT_EQ(record["LastUnlockedLevel"], 2);
  EXPECT_GE(record["StarsList"][0].get<int>(), 1);

  ProgramResult after = RunProgram("save show '" + (data / "GameState.Gd").string() + "'");
  ASSERT_EQ(after.code, 0) << after.why();
  nlohmann::json kept = JsonOf(after);
  EXPECT_EQ(kept["PlayerGold"], gold);
  EXPECT_EQ(kept["LastUnlockedLevel"], 2);
  EXPECT_EQ(kept["StarsList"], record["StarsList"]);

  // The next visit to the level buttons: level 2 is open and selected, level 3 next.
  std::ofstream(data / "levels.script") << toTheLevels << "quit\n";
  ProgramResult visit = RunProgram("--headless --seed 0 --dump-state --data-dir '" + data.path().string() + "' --script '" +
                                   (data / "levels.script").string() + "' --watch " + levels + "Level02/Lock --watch " +
                                   levels + "Level02/Current --watch " + levels + "Level03/FreeLocked");
  ASSERT_EQ(visit.code, 0) << visit.why();
  nlohmann::json shown = JsonOf(visit)["watch"];
  ASSERT_TRUE(shown.is_object()) << visit.out;
  EXPECT_EQ(shown[levels + "Level02/Lock"]["activeInHierarchy"], false);
  EXPECT_EQ(shown[levels + "Level02/Current"]["activeInHierarchy"], true);
  EXPECT_EQ(shown[levels + "Level03/FreeLocked"]["activeInHierarchy"], true) << "level 3 is the next to unlock";
}

// Level 6: two laps of a ring with three rivals on the same road as the
// player's checkpoint chain. With seed 0 the rivals lead the player round.
TEST(EndToEnd, InTheLapRaceOnlyThePlayersCarFiresTheFinish) {
  TempDir data;
  ca::DataFolder::Set(data.path());
  ca::Autopilot::engaged = true;
  ca::Random::InitState(0);
  {
    ca::Engine engine{ca::Engine::Settings{CA_CONTENT_DIR}};
    ca::RunChoice run{ca::MConstants::GAME_MODES::LEVEL, 6, std::nullopt};
    ASSERT_FALSE(run.start(engine.scenes()));
    ca::Level* level = ca::LevelsManager::Entry(ca::LevelsManager::instance->Levels, 6);
    ASSERT_NE(level, nullptr);
    ca::Transform* gate = level->transform().Find("Checkpoints/Finish");
    ASSERT_NE(gate, nullptr);
    ca::GameObject& finish = gate->gameObject();

    std::optional<float> playerToFinish;  // when the finish fired
    for (int frame = 0; frame < 60 * 200 && !playerToFinish; ++frame) {
      engine.runFrame(1.0f / 60.0f);
      if (!finish.activeSelf()) {
        ca::GameObject* car = ca::VehicleSpawner::instance->player.get();
        ASSERT_NE(car, nullptr);
        playerToFinish = (car->transform().position() - finish.transform().position()).magnitude();
      }
    }
    ASSERT_TRUE(playerToFinish) << "the finish never fired";
    EXPECT_LT(*playerToFinish, 8) << "the finish fired with the player's car that far away";
    EXPECT_TRUE(ca::MConstants::isPlayerWin);
  }
  ca::Autopilot::engaged = false;
}

bool InView(const ca::Camera& camera, ca::Vector3 world) {
  ca::Vector3 v = camera.WorldToViewportPoint(world, 16.0f / 9.0f);
  return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}

TEST(EndToEnd, AfterTheFinishACameraShowsTheCarAndTheEffectUntilTheResultScreen) {
  TempDir data;
  ca::DataFolder::Set(data.path());
  ca::Autopilot::engaged = true;
  ca::Random::InitState(0);
  {
    ca::Engine engine{ca::Engine::Settings{CA_CONTENT_DIR}};
    ca::RunChoice run{ca::MConstants::GAME_MODES::LEVEL, 1, std::nullopt};
    ASSERT_FALSE(run.start(engine.scenes()));
    ca::HudMenuManager* hud = ca::HudMenuManager::instance.get();
    ca::Transform* fx = ca::LevelsManager::Entry(ca::LevelsManager::instance->Levels, 1)->transform().Find("FinishFx");
    ASSERT_NE(fx, nullptr);
    for (int frame = 0; frame < 60 * 90 && !ca::MConstants::isGameOver; ++frame) engine.runFrame(1.0f / 60.0f);
    ASSERT_TRUE(ca::MConstants::isGameOver);
    int frames = 0, unseen = 0;
    for (; frames < 60 * 6 && !hud->gameOverMenu->activeInHierarchy(); ++frames) {
      engine.runFrame(1.0f / 60.0f);
      ca::Camera* camera = ca::Camera::main();
      ASSERT_NE(camera, nullptr) << "nothing draws the race " << frames << " frames after the finish";
      ca::GameObject* car = ca::VehicleSpawner::instance->player.get();
      unseen += !InView(*camera, car->transform().position()) || !InView(*camera, fx->position());
    }
    EXPECT_GT(frames, 60 * 3) << "the result screen follows 4 s after the finish";
    EXPECT_LT(unseen, 20) << "frames of " << frames << " without the car and the effect in view";
  }
  ca::Autopilot::engaged = false;
}

// The garage as a player meets it: a record that can afford car 2 buys it
// with gold, goes on to a race and the race spawns car 2; the garage then
// shows car 2 with its bars in the state dump.
TEST(EndToEnd, BuyingCar2WithGoldInTheGarageTakesItIntoTheRace) {
  TempDir data;
  std::string dataDir = "--data-dir '" + data.path().string() + "'";
  std::string save = (data / "GameState.Gd").string();

  // The first start writes the default save; an earlier run left 800 gold.
  ASSERT_EQ(RunProgram("--headless --frames 1 " + dataDir).code, 0);
  ProgramResult shown = RunProgram("save show '" + save + "'");
  ASSERT_EQ(shown.code, 0) << shown.why();
  nlohmann::json record = JsonOf(shown);
  ASSERT_EQ(record["CarsList"][1]["isLocked"], true);
  int price = record["CarsList"][1]["UnlockPrice"];
  record["PlayerGold"] = price + 300;
  std::ofstream(data / "rich.json") << record.dump();
  ASSERT_EQ(RunProgram("save write '" + save + "' < '" + (data / "rich.json").string() + "'").code, 0);

  // In the garage: on to car 2, buy it on the way to the modes, then drive the mega ramp.
  std::ofstream(data / "buy.txt") << "tap MenuCanvas/Menus/MainMenu/Play\n"
                                     "tap MenuCanvas/Menus/Garage/NextCar\n"
                                     "wait 2\n"
                                     "tap MenuCanvas/Menus/Garage/Next\n"
                                     "tap MenuCanvas/Popups/CarUnlock/Box/Face/Confirm\n"
                                     "tap MenuCanvas/Menus/Garage/Next\n"
                                     "tap MenuCanvas/Menus/ModeSelection/Mode3\n"
                                     "wait 4\n"
                                     "quit\n";
  ProgramResult run = RunProgram("--headless --seed 0 --script '" + (data / "buy.txt").string() + "' --dump-state " + dataDir);
  ASSERT_EQ(run.code, 0) << run.why();
  nlohmann::json dump = JsonOf(run);
  ASSERT_TRUE(dump.is_object()) << run.out;
  EXPECT_EQ(dump["scene"], "Crash_Arena_Env");
  EXPECT_EQ(dump["race"]["playerCar"], "Car2");
  EXPECT_EQ(dump["playerData"]["PlayerGold"], 300);

  // Back in the garage the bought car shows, with its bars.
  std::ofstream(data / "look.txt") << "tap MenuCanvas/Menus/MainMenu/Play\n"
                                      "wait 3\n"
                                      "quit\n";
  ProgramResult look = RunProgram("--headless --script '" + (data / "look.txt").string() + "' --dump-state " + dataDir);
  ASSERT_EQ(look.code, 0) << look.why();
  nlohmann::json menus = JsonOf(look)["menus"];
  ASSERT_TRUE(menus.is_object()) << look.out;
  EXPECT_EQ(menus["menu"], "VEHICLE_MENU");
  EXPECT_EQ(menus["garageCar"], 2);
  float speed = record["CarsList"][1]["Speed"];
  ASSERT_EQ(menus["garageBars"]["speed"].size(), 2u);
  EXPECT_FLOAT_EQ(menus["garageBars"]["speed"][1].get<float>(), speed / 220) << "the current value";
  EXPECT_FLOAT_EQ(menus["garageBars"]["speed"][0].get<float>(), (speed + speed * 10 / 100) / 220) << "after one more upgrade";
  for (const char* bar : {"acceleration", "control", "n2o"}) EXPECT_EQ(menus["garageBars"][bar].size(), 2u) << bar;

  ProgramResult after = RunProgram("save show '" + save + "'");
  ASSERT_EQ(after.code, 0) << after.why();
  nlohmann::json kept = JsonOf(after);
  EXPECT_EQ(kept["CarsList"][1]["isLocked"], false);
  EXPECT_EQ(kept["PlayerGold"], 300);
  EXPECT_EQ(kept["CurrentSelectedVehicle"], 2);
}

}  // namespace
