// The race scene as a newcomer first meets it: a level started from the
// command line, headless with the autopilot and in a window, and the HUD's
// controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "support/Display.h"
#include "support/Program.h"
#include "support/TempDir.h"

namespace {

nlohmann::json DumpOf(const ProgramResult& r) {
  size_t brace = r.out.find('{');
  return brace == std::string::npos ? nlohmann::json() : nlohmann::json::parse(r.out.substr(brace), nullptr, false);
}

// Pixels in a band of rows (fractions of the height from the top) that `is` accepts.
template <class Pred>
int CountPixels(const ca::Texture& shot, float fromTop, float toTop, float fromLeft, float toLeft, Pred is) {
  int n = 0;
  int h = shot.height(), w = shot.width();
  for (int row = static_cast<int>(fromTop * h); row < static_cast<int>(toTop * h); ++row)
    for (int x = static_cast<int>(fromLeft * w); x < static_cast<int>(toLeft * w); ++x)
      n += is(shot.GetPixel(x, h - 1 - row));  // pixel rows run bottom to top
  return n;
}

class RaceScene : public ::testing::Test {
 protected:
  std::string base() const { return "--data-dir '" + data.path().string() + "' --seed 0"; }
  TempDir data;
};

TEST_F(RaceScene, LevelOneWithTheAutopilotEndsWonOnTheResultScreen) {
  ProgramResult r = RunProgram("--mode LEVEL --level 1 --headless --autopilot --dump-state --seconds 40 " + base());
  ASSERT_EQ(r.code, 0) << r.why();
  nlohmann::json dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.out;
  EXPECT_EQ(dump["MConstants"]["isPlayerWin"], true);
  EXPECT_EQ(dump["MConstants"]["isGameOver"], true);
  EXPECT_EQ(dump["race"]["resultPanel"], true);
  EXPECT_EQ(dump["race"]["revivePanel"], false);
  EXPECT_GT(dump["race"]["playerPosition"][2].get<double>(), 150) << "the car drove the course";
}

TEST_F(RaceScene, WithoutTheAutopilotTheCarWaitsOnTheStartLine) {
  ProgramResult r = RunProgram("--mode LEVEL --level 2 --headless --dump-state --seconds 5 " + base());
  nlohmann::json dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.out;
  EXPECT_EQ(dump["MConstants"]["isGameStarted"], true);
  EXPECT_NEAR(dump["race"]["playerPosition"][2].get<double>(), 0, 0.5);
  EXPECT_EQ(dump["race"]["resultPanel"], false);
}

// Level 1 opens on its story camera: READY stands for most of the wait, GO!
// for its last seconds, and the release takes both away.
TEST_F(RaceScene, TheCountdownSaysReadyThenGoAndGoesWithTheRelease) {
  const struct {
    double seconds;
    bool ready, go;
  } cases[] = {{5, true, false}, {12.5, false, true}, {15, false, false}};
  for (const auto& c : cases) {
    ProgramResult r = RunProgram("--mode LEVEL --level 1 --headless --dump-state --seconds " + std::to_string(c.seconds) +
                                 " --watch HUD/Countdown/Texts/Ready --watch HUD/Countdown/Texts/Go " + base());
    nlohmann::json dump = DumpOf(r);
    ASSERT_TRUE(dump.is_object()) << r.why();
    EXPECT_EQ(dump["watch"]["HUD/Countdown/Texts/Ready"]["activeInHierarchy"], c.ready) << c.seconds << " s";
    EXPECT_EQ(dump["watch"]["HUD/Countdown/Texts/Go"]["activeInHierarchy"], c.go) << c.seconds << " s";
    EXPECT_EQ(dump["MConstants"]["isGameStarted"], c.seconds > 14) << c.seconds << " s";
  }
}

TEST_F(RaceScene, TheHudControlsReachTheirOperations) {
  struct Case {
    const char* mode;
    const char* script;  // the taps, one a line
    const char* object;
    bool active;
  };
  const Case cases[] = {
      {"LEVEL", "", "HUD/CameraTutorial", false},
      {"LEVEL", "tap HUD/Buttons/Camera", "HUD/CameraTutorial", true},  // the orbit view on level 1 teaches it
      {"LEVEL", "tap HUD/Buttons/Camera\nframes 2\ntap HUD/CameraTutorial/Ok", "HUD/CameraTutorial", false},
      {"LEVEL", "tap HUD/Buttons/Pause", "HUD/PauseMenu", true},
      {"LEVEL", "", "HUD/MissionInfo", true},  // level 1 opens with its story camera
      {"LEVEL", "tap HUD/MissionInfo/Skip", "HUD/MissionInfo", false},
      {"LEVEL", "", "HUD/Buttons/ChangeCar", true},
      {"MEGA", "", "HUD/Buttons/ChangeCar", false},  // MEGA hides these two
      {"MEGA", "", "HUD/Buttons/Reset", false},
      {"MEGA", "", "HUD/Buttons/Camera", true},
  };
  for (const Case& c : cases) {
    std::filesystem::path script = data / "taps.script";
    std::ofstream(script) << "frames 5\n" << c.script << "\nframes 2\nquit\n";
    ProgramResult r = RunProgram(std::string("--mode ") + c.mode + " --level 1 --headless --dump-state --script '" +
                                 script.string() + "' --watch " + c.object + " " + base());
    nlohmann::json dump = DumpOf(r);
    ASSERT_TRUE(dump.is_object()) << r.out;
    EXPECT_EQ(dump["watch"][c.object]["activeInHierarchy"], c.active) << c.mode << ": " << c.script << " -> " << c.object;
  }
}

TEST_F(RaceScene, InAWindowLevelOneShowsTheCarOnAStartPointAndTheHud) {
  CA_SKIP_WITHOUT_DISPLAY();
  std::string shot = (data / "level1.png").string();
  ProgramResult r = RunProgram("--mode LEVEL --level 1 --frames 30 --dump-state --screenshot '" + shot + "' " + base());
  ASSERT_EQ(r.code, 0) << r.why();
  nlohmann::json dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.out;
  // Level 1 starts from (-3, 0) or (3, 0) facing the course.
  EXPECT_NEAR(std::abs(dump["race"]["playerPosition"][0].get<double>()), 3, 0.3);
  EXPECT_NEAR(dump["race"]["playerPosition"][2].get<double>(), 0, 0.3);
  EXPECT_EQ(dump["race"]["clockShown"], "00 : 59");  // a minute less the first frame

  auto image = ca::Texture::FromFile(shot);
  ASSERT_TRUE(image);
  // The health bar's green fill at the top left, the clock's white digits at the top middle.
  int healthGreen = CountPixels(*image, 0.02f, 0.08f, 0.0f, 0.3f, [](ca::Color c) { return c.g > 0.72f && c.r < 0.4f && c.b < 0.5f; });
  int clockWhite = CountPixels(*image, 0.02f, 0.1f, 0.4f, 0.6f, [](ca::Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
  EXPECT_GT(healthGreen, 2000);
  EXPECT_GT(clockWhite, 300);
}

// The readouts: speed always; lap and place only in a lap race.
TEST_F(RaceScene, TheGaugesShowSpeedAndInALapRaceTheLapAndThePlace) {
  const std::string watch = " --watch HUD/Gauges/Race --watch HUD/Gauges/Speed/Value --watch HUD/Gauges/Race/Lap/Value"
                            " --watch HUD/Gauges/Race/Position/Value ";
  ProgramResult race = RunProgram("--mode LEVEL --level 6 --headless --autopilot --dump-state --seconds 24" + watch + base());
  nlohmann::json dump = DumpOf(race);
  ASSERT_TRUE(dump.is_object()) << race.why();
  auto text = [&](const char* path) {
    for (const nlohmann::json& c : dump["watch"][path]["components"])
      if (c["type"] == "Text") return c["text"].get<std::string>();
    return std::string("(no text)");
  };
  EXPECT_EQ(dump["watch"]["HUD/Gauges/Race"]["activeInHierarchy"], true);
  EXPECT_EQ(text("HUD/Gauges/Race/Lap/Value"), "1/2");
  std::string place = text("HUD/Gauges/Race/Position/Value");
  ASSERT_EQ(place.size(), 3u) << place;
  EXPECT_TRUE(place[0] >= '1' && place[0] <= '4' && place.substr(1) == "/4") << place;
  EXPECT_GT(std::stoi(text("HUD/Gauges/Speed/Value")), 20) << "the autopilot drives";

  ProgramResult sprint = RunProgram("--mode LEVEL --level 2 --headless --dump-state --seconds 2" + watch + base());
  nlohmann::json plain = DumpOf(sprint);
  ASSERT_TRUE(plain.is_object()) << sprint.why();
  EXPECT_EQ(plain["watch"]["HUD/Gauges/Race"]["activeInHierarchy"], false);
}

TEST_F(RaceScene, AMegaLevelInAWindowShowsItsCourseTextured) {
  CA_SKIP_WITHOUT_DISPLAY();
  std::string shot = (data / "mega1.png").string();
  ProgramResult r = RunProgram("--mode MEGA --level 1 --frames 30 --screenshot '" + shot + "' " + base());
  ASSERT_EQ(r.code, 0) << r.why();
  auto image = ca::Texture::FromFile(shot);
  ASSERT_TRUE(image);
  // The story camera looks over the tall ramp, whose deck shows one of the
  // three mega textures: orange chevrons, yellow and blue stripes, or red
  // and black checks. An untextured deck would be plain white. The band
  // between the mission panels holds only the course and the grass. The
  // distance's haze pulls every colour towards its pale blue, so the colours
  // are told apart by how far their channels differ.
  auto megaColour = [](ca::Color c) {
    bool orange = c.r > 0.6f && c.r - c.g > 0.2f && c.r - c.b > 0.4f;
    bool yellow = c.r > 0.6f && c.g > 0.55f && c.r - c.b > 0.4f && c.g - c.b > 0.35f;
    bool red = c.r > 0.45f && c.r - c.g > 0.3f && c.r - c.b > 0.3f;
    return orange || yellow || red;
  };
  // (Gates and zones give a few hundred such pixels; the deck thousands.)
  EXPECT_GT(CountPixels(*image, 0.36f, 0.66f, 0.0f, 1.0f, megaColour), 1500);
}

}  // namespace
