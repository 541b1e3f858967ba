// A run chosen on the command line, as players and tests start one:
// crash-arena --mode M --level N [--car N], and the race section of the state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "support/Program.h"

namespace {

// Runs the program headless on the race fixtures and checks its exit code, its error text or the
// JSON state it dumps. Run builds the command line around a folder made for the test, and Dump
// adds the dump option, expects success and parses the output. The save lives in that folder, so
// runs within one test share it and separate tests do not. Tests that need the save commands or
// other content call RunProgram directly.
class RunChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps tests that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("ca-run-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The paths are quoted so that one with a space stays a single argument; args is not, so its
  // words split into options.
  ProgramResult Run(const std::string& args) {
    return RunProgram("--headless --content '" CA_TEST_FIXTURES "/race' --data-dir '" + (dir / "data").string() + "' " + args);
  }
  nlohmann::json Dump(const std::string& args) {
    ProgramResult r = Run(args + " --dump-state");
    // This check does not stop the test: the parse still follows, and throws if the output is not
    // JSON.
    EXPECT_EQ(r.code, 0) << r.why();
    return nlohmann::json::parse(r.out);
  }
  std::filesystem::path dir;
};

TEST_F(RunChoiceTest, ARunStartsInTheRaceSceneWithTheChosenModeLevelAndCar) {
  nlohmann::json d = Dump("--mode LEVEL --level 1 --car 2 --frames 30");
  EXPECT_EQ(d["scene"], "Crash_Arena_Env");
  EXPECT_EQ(d["MConstants"]["CurrentGameMode"], "LEVEL");
  EXPECT_EQ(d["MConstants"]["CurrentLevelNumber"], 1);
  EXPECT_EQ(d["MConstants"]["isGameStarted"], true);
  const nlohmann::json& race = d["race"];
  EXPECT_EQ(race["health"], 100);
  EXPECT_EQ(race["playerCar"], "Blue");
  EXPECT_EQ(race["clockShown"], "00 : 00");
  // Thirty frames are expected to make half a second, a sixtieth each; the tolerance is three
  // frames.
  EXPECT_NEAR(race["clockElapsed"].get<float>(), 0.5f, 0.05f);
  EXPECT_EQ(race["resultPanel"], false);
  EXPECT_EQ(race["revivePanel"], false);
  EXPECT_EQ(race["loadingPanel"], false);
  ASSERT_EQ(race["playerPosition"].size(), 3u);
  // The absolute value accepts a start on either side, at x = 3 or x = -3. The size is asserted
  // first because this line indexes into the array.
  EXPECT_NEAR(std::abs(race["playerPosition"][0].get<float>()), 3, 0.1f) << "at a start point of level 1";
  EXPECT_LT(race["playerSpeedKmh"].get<float>(), 2);
}

TEST_F(RunChoiceTest, ATimedRunLostToTheClockShowsTheRevivePrompt) {
  // Three seconds outlast this level's clock. The revive prompt comes before the result, so the
  // result panel must still be hidden.
  nlohmann::json d = Dump("--mode LEVEL --level 2 --seconds 3");
  EXPECT_EQ(d["race"]["revivePanel"], true);
  EXPECT_EQ(d["race"]["resultPanel"], false);
  EXPECT_EQ(d["race"]["clockShown"], "00 : 00");
  EXPECT_EQ(d["MConstants"]["isGameOver"], true);
}

TEST_F(RunChoiceTest, TheLevelIsSelectedInTheRecordOfItsMode) {
  struct Case {
    const char* args;
    int levelSelected, megaSelected;
  };
  // All three runs share one save folder, so the 1 expected for the level in the second case also
  // shows that the 3 chosen in the first did not carry over.
  for (Case c : {Case{"--mode LEVEL --level 3", 3, 1}, Case{"--mode MEGA --level 2", 1, 2}, Case{"--mode FREE", 1, 1}}) {
    nlohmann::json d = Dump(std::string(c.args) + " --frames 2");
    EXPECT_EQ(d["playerData"]["currentSelectLevel"], c.levelSelected) << c.args;
    EXPECT_EQ(d["playerData"]["currentSelectRaceModeLevel"], c.megaSelected) << c.args;
  }
}

TEST_F(RunChoiceTest, FreeModeNeedsNoLevelNumber) {
  nlohmann::json d = Dump("--mode FREE --frames 5");
  EXPECT_EQ(d["MConstants"]["CurrentGameMode"], "FREE");
  EXPECT_EQ(d["MConstants"]["CurrentLevelNumber"], 1);
}

TEST_F(RunChoiceTest, BadChoicesExitWithTwoAndSayWhy) {
  struct Case {
    const char* args;
    const char* says;
  };
  // Some choices are wrong in themselves, such as an unknown mode, a level of 0 or a level without
  // a mode. Others, such as level 9 or car 4, are wrong only against what the scene holds. Both
  // kinds must end with code 2.
  for (Case c : {Case{"--mode RACE", "--mode"}, Case{"--mode LEVEL --level 0", "--level"},
                 Case{"--mode LEVEL --level x", "--level"}, Case{"--mode LEVEL --car 0", "--car"},
                 Case{"--level 2", "--mode"}, Case{"--mode LEVEL --scene Store", "--scene"},
                 Case{"--mode LEVEL --level 9", "--level 9: the scene has no such level"},
                 Case{"--mode MEGA --level 3", "--level 3: the scene has no such level"},
                 Case{"--mode LEVEL --car 4", "--car 4: the scene has cars 1 to 3"}}) {
    ProgramResult r = Run(std::string(c.args) + " --frames 1");
    EXPECT_EQ(r.code, 2) << c.args;
    // Only a part of the error text is looked for, so the wording around it may change.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST_F(RunChoiceTest, ARunStartsThroughTheMenuScenesStores) {
  nlohmann::json d = Dump("--mode LEVEL --level 1 --frames 5");
  EXPECT_EQ(d["scene"], "Crash_Arena_Env");
  ASSERT_TRUE(d["playerData"].is_object()) << "the menu scene's progress store woke and came along";
  EXPECT_EQ(d["playerData"]["PlayerGold"], 300) << "from the menu scene's default data";
  // A run of a few frames already writes the save; the next test needs that to have a record to
  // edit.
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "GameState.Gd"));
}

TEST_F(RunChoiceTest, TheSavedCarDrivesUnlessTheCommandLineChoosesAnother) {
  ASSERT_EQ(Run("--mode LEVEL --frames 1").code, 0);  // writes the default save
  std::filesystem::path save = dir / "data" / "GameState.Gd";
  // The record is read and written back through the program's own save commands, so the test does
  // not depend on the file's format.
  ProgramResult shown = RunProgram("save show '" + save.string() + "'");
  ASSERT_EQ(shown.code, 0) << shown.why();
  nlohmann::json record = nlohmann::json::parse(shown.out);
  record["CurrentSelectedVehicle"] = 3;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next command reads it.
  std::ofstream(dir / "record.json") << record.dump();
  ASSERT_EQ(RunProgram("save write '" + save.string() + "' < '" + (dir / "record.json").string() + "'").code, 0);

  // Without --car the saved 3 gives Green; with --car 1 the command line wins over the same save
  // and gives Red.
  EXPECT_EQ(Dump("--mode LEVEL --frames 2")["race"]["playerCar"], "Green");
  EXPECT_EQ(Dump("--mode LEVEL --car 1 --frames 2")["race"]["playerCar"], "Red");
}

TEST_F(RunChoiceTest, WithoutAMenuSceneARunIsAClearFailure) {
  std::filesystem::create_directories(dir / "content" / "scenes");
  // Only the race scene is copied, so there is no UIScene to start from. This ends with code 1,
  // where a bad choice on the command line ends with 2.
  std::filesystem::copy(CA_TEST_FIXTURES "/race/scenes/Crash_Arena_Env.json", dir / "content" / "scenes");
  ProgramResult r = RunProgram("--headless --content '" + (dir / "content").string() + "' --data-dir '" +
                               (dir / "data").string() + "' --mode LEVEL --frames 1");
  EXPECT_EQ(r.code, 1) << r.why();
  EXPECT_NE(r.err.find("UIScene"), std::string::npos) << r.err;
}

TEST_F(RunChoiceTest, AScriptDrivesFromItsFirstLine) {
  // Level 5 holds the run for its story camera; the script skips it at once.
  std::ofstream(dir / "go.script") << "call ReadyToGO.StartGame\nkey down Up\nwait 3\nquit\n";
  // No frame count is given: the script's own quit ends the run, with the key held down through
  // the wait.
  nlohmann::json d = Dump("--mode LEVEL --level 5 --script '" + (dir / "go.script").string() + "'");
  EXPECT_EQ(d["MConstants"]["isGameStarted"], true) << "the scene's own start did not hold the run again";
  EXPECT_GT(d["race"]["playerSpeedKmh"].get<float>(), 10) << "the car drove off";
}

TEST_F(RunChoiceTest, OutsideARaceTheRaceSectionIsNull) {
  nlohmann::json d = Dump("--scene Store --frames 1");
  EXPECT_TRUE(d["race"].is_null());
}

}  // namespace
