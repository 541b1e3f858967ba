// The end of a run as a player meets it: an autopilot win that pays,
// unlocks and saves, a lost run revived or not by the publisher SDK's
// answer, the --ads option and what --dump-state tells of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "support/Display.h"
#include "support/Program.h"
#include "support/TempDir.h"

namespace {

// Any text the program prints before its dump is dropped by parsing from the first brace to the
// end of the output. No brace gives a null json, and broken JSON gives a discarded value instead
// of an exception, so callers check is_object() before reading fields.
nlohmann::json DumpOf(const ProgramResult& r) {
  size_t brace = r.out.find('{');
  return brace == std::string::npos ? nlohmann::json() : nlohmann::json::parse(r.out.substr(brace), nullptr, false);
}

// gtest builds a new fixture for each test, so programs started within one test share a data
// directory, and a save written by one run can be read by the next.
class RunEnd : public ::testing::Test {
 protected:
  std::string base() const { return "--data-dir '" + data.path().string() + "' --seed 0 --headless --dump-state"; }
  // The temporary ofstream closes at the end of its statement, so the whole script is on disk
  // before the program starts. Each call overwrites run.script, which lets a test play several
  // scripts in turn.
  ProgramResult RunScript(const std::string& args, const std::string& script) {
    std::filesystem::path file = data / "run.script";
    std::ofstream(file) << script;
    return RunProgram(args + " --script '" + file.string() + "' " + base());
  }
  TempDir data;
};

TEST_F(RunEnd, AnAutopilotWinOfLevelOnePaysUnlocksLevelTwoAndSaves) {
  ProgramResult r = RunProgram("--mode LEVEL --level 1 --autopilot --seconds 45 " + base());
  ASSERT_EQ(r.code, 0) << r.why();
  nlohmann::json dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.out;
  EXPECT_EQ(dump["race"]["resultVariant"], "won");
  EXPECT_GE(dump["race"]["starsShown"].get<int>(), 1);
  EXPECT_EQ(dump["ads"]["requests"]["white"], 2) << "the main menu's white ad on the way in and the result screen's";

  // The save is read back by a second run of the program, so these checks cover what reached the
  // disk and not just what the dump held in memory.
  ProgramResult shown = RunProgram("save show '" + (data / "GameState.Gd").string() + "'");
  ASSERT_EQ(shown.code, 0) << shown.why();
  nlohmann::json saved = nlohmann::json::parse(shown.out, nullptr, false);
  ASSERT_TRUE(saved.is_object()) << shown.out;
  EXPECT_EQ(saved["LastUnlockedLevel"], 2);
  EXPECT_EQ(saved["currentSelectLevel"], 2);
  // The menu scene's defaults: 300 gold and 1500 cash before the run.
  int gold = saved["PlayerGold"].get<int>() - 300;
  int cash = saved["PlayerCash"].get<int>() - 1500;
  // The reward is checked as a range. A saved PlayerGold of 420 leaves 120 and passes, while an
  // unpaid 300 leaves 0 and fails.
  EXPECT_TRUE(gold >= 100 && gold <= 149) << gold;
  EXPECT_TRUE(cash >= 500 && cash <= 999) << cash;
  // StarsList counts from zero, so level 1 is entry 0.
  EXPECT_GE(saved["StarsList"][0].get<int>(), 1);
  EXPECT_EQ(saved["LastUnlockedRaceModeLevel"], 1) << "the mega fields stay";
  EXPECT_EQ(saved["StarsList"][0], dump["race"]["starsShown"]);
}

TEST_F(RunEnd, AWinOfAnotherLevelFromTheCommandLineIsRecordedUnderThatLevel) {
  ProgramResult r = RunProgram("--mode LEVEL --level 2 --autopilot --seconds 45 " + base());
  ASSERT_EQ(r.code, 0) << r.why();
  ASSERT_EQ(DumpOf(r)["race"]["resultVariant"], "won") << r.out;
  ProgramResult shown = RunProgram("save show '" + (data / "GameState.Gd").string() + "'");
  ASSERT_EQ(shown.code, 0) << shown.why();
  nlohmann::json saved = nlohmann::json::parse(shown.out, nullptr, false);
  ASSERT_TRUE(saved.is_object()) << shown.out;
  EXPECT_GE(saved["StarsList"][1].get<int>(), 1);
  EXPECT_EQ(saved["StarsList"][0], 0) << "nothing goes under level 1";
  // Here 2 is simply the level played, whereas after a win of level 1 the same value means the
  // selection moved on.
  EXPECT_EQ(saved["currentSelectLevel"], 2);
  EXPECT_EQ(saved["LastUnlockedLevel"], 1) << "a level played out of turn unlocks nothing";
}

// Level 3 is a timed mission; five hits lose it at once.
constexpr const char* kLoseAndWatch =
    "wait 1\n"
    "call HudMenuManager.doDamage\ncall HudMenuManager.doDamage\ncall HudMenuManager.doDamage\n"
    "call HudMenuManager.doDamage\ncall HudMenuManager.doDamage\n"
    "frames 2\n"
    "tap HUD/RevivePanel/Watch\n"
    "wait 1\n"
    "quit\n";

// The same lost run is played under three ad settings. Only "reward" revives the player; "refuse"
// and "off" must leave the same state behind and differ just in whether the SDK started.
TEST_F(RunEnd, ALostRunGoesOnWithARewardAndStaysOnTheOfferWithoutOne) {
  const struct {
    const char* ads;
    bool revived;
  } cases[] = {{"reward", true}, {"refuse", false}, {"off", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ads);
    ProgramResult r = RunScript(std::string("--mode LEVEL --level 3 --ads ") + c.ads, kLoseAndWatch);
    ASSERT_EQ(r.code, 0) << r.why();
    nlohmann::json dump = DumpOf(r);
    ASSERT_TRUE(dump.is_object()) << r.out;
    EXPECT_EQ(dump["race"]["revivePanel"], !c.revived);
    EXPECT_EQ(dump["MConstants"]["isGameOver"], !c.revived);
    EXPECT_EQ(dump["race"]["health"], c.revived ? 100 : 0);
    // The conditional widens 0.001f to double, about 0.00100000005, which matches a time scale
    // kept as a float. A plain 0.001 would not compare equal.
    EXPECT_EQ(dump["timeScale"], c.revived ? 1.0 : 0.001f);
    EXPECT_EQ(dump["ads"]["pendingReward"], !c.revived);
    // The request is counted even with the ads off, when no SDK is there to answer it.
    EXPECT_EQ(dump["ads"]["requests"]["rewarded"], 1);
    EXPECT_EQ(dump["ads"]["requests"]["white"], 2) << "the main menu's white ad on the way in and the offer's";
    // c.ads is a const char*, so it is wrapped in a string to compare the text and not the
    // pointers.
    EXPECT_EQ(dump["ads"]["sdkStarted"], std::string(c.ads) != "off");
    // Comparing with nullptr tests for a JSON null: neither a revived run nor one waiting on the
    // offer has a result yet.
    EXPECT_EQ(dump["race"]["resultVariant"], nullptr);
    if (std::string(c.ads) == "off") {
      EXPECT_NE(r.err.find("RewardManager: the publisher SDK has not started"), std::string::npos) << r.err;
    }
  }
}

TEST_F(RunEnd, GivingUpShowsTheFailedResultAndEscapePauses) {
  ProgramResult r = RunScript("--mode LEVEL --level 3 --ads refuse",
                              "wait 1\ncall HudMenuManager.doDamage\ncall HudMenuManager.doDamage\n"
                              "call HudMenuManager.doDamage\ncall HudMenuManager.doDamage\n"
                              "call HudMenuManager.doDamage\nframes 2\ntap HUD/RevivePanel/GiveUp\nwait 3\nquit\n");
  nlohmann::json dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.why();
  EXPECT_EQ(dump["race"]["resultPanel"], true);
  EXPECT_EQ(dump["race"]["resultVariant"], "failed");
  EXPECT_EQ(dump["race"]["paused"], false);

  // The second run takes no damage, so the pause comes from Escape alone.
  r = RunScript("--mode LEVEL --level 3", "wait 1\nkey tap Escape\nframes 2\nquit\n");
  dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.why();
  EXPECT_EQ(dump["race"]["paused"], true);
  EXPECT_EQ(dump["timeScale"], 0.001f);
}

TEST_F(RunEnd, ABadAdsValueIsABadCommandLine) {
  // The value is none of the three the other tests pass, and the run must end with code 2 and name
  // the option on stderr.
  ProgramResult r = RunProgram("--ads sometimes " + base());
  EXPECT_EQ(r.code, 2) << r.why();
  EXPECT_NE(r.err.find("--ads"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A player in a window: the lost run's offer, giving up, the result screen's
// skip confirmation taken back, and the way to the menus.
TEST_F(RunEnd, InAWindowThePlayerTapsThroughTheResultScreen) {
  CA_SKIP_WITHOUT_DISPLAY();
  std::filesystem::path script = data / "taps.script";
  std::ofstream(script) << "wait 1\n"
                        << "call HudMenuManager.doDamage\ncall HudMenuManager.doDamage\ncall HudMenuManager.doDamage\n"
                        << "call HudMenuManager.doDamage\ncall HudMenuManager.doDamage\nframes 3\n"
                        << "tap HUD/RevivePanel/GiveUp\nwait 2.5\n"
                        << "tap HUD/ResultPanel/Card/Skip\nframes 3\n"
                        << "tap HUD/ResultPanel/SkipConfirm/Card/No\nframes 3\n"
                        << "quit\n";
  std::string shot = (data / "result.png").string();
  // base() is not used because it adds --headless, and the screenshot needs a window. Both runs
  // below share these arguments, so rewriting the script file is what changes the second one.
  std::string args = "--mode LEVEL --level 3 --ads reward --dump-state --data-dir '" + data.path().string() +
                     "' --script '" + script.string() + "' --screenshot '" + shot + "'";
  ProgramResult r = RunProgram(args);
  ASSERT_EQ(r.code, 0) << r.why();
  nlohmann::json dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.out;
  EXPECT_EQ(dump["race"]["resultVariant"], "failed");
  EXPECT_GE(dump["race"]["starsShown"].get<int>(), 1) << "a loss still records its stars";
  // Level 3 is entry 2 of the zero-based list.
  EXPECT_EQ(dump["race"]["starsShown"], dump["playerData"]["StarsList"][2]) << "under the level played";
  EXPECT_EQ(dump["playerData"]["PlayerGold"], 300) << "the skip was taken back";

  auto image = ca::Texture::FromFile(shot);
  ASSERT_TRUE(image);
  // The buttons under the card, beside their labels: RETRY blue, NEXT LEVEL green.
  int h = image->height();
  // Takes fractions of the picture, with y from the top, and flips the row because pixel rows run
  // bottom to top. In a picture 720 rows high, 0.645 is row 464 from the top, read as row 255.
  // Both fractions must stay below 1 to land inside.
  auto at = [&](float x, float yFromTop) { return image->GetPixel(static_cast<int>(x * image->width()), h - 1 - static_cast<int>(yFromTop * h)); };
  ca::Color retry = at(0.19f, 0.645f), next = at(0.42f, 0.645f);
  // White, grey or black has nearly equal channels, so a missing button or a sample on its label
  // would fail the 0.3 margin.
  EXPECT_GT(retry.b, retry.r + 0.3f) << "RETRY is blue";
  EXPECT_GT(next.g, next.r + 0.3f) << "NEXT LEVEL is green";

  // Opening the stream truncates the old script. The second run loses again, on top of the save
  // left by the first, and leaves by the card's Menu button.
  std::ofstream(script) << "wait 1\n"
                        << "call HudMenuManager.doDamage\ncall HudMenuManager.doDamage\ncall HudMenuManager.doDamage\n"
                        << "call HudMenuManager.doDamage\ncall HudMenuManager.doDamage\nframes 3\n"
                        << "tap HUD/RevivePanel/GiveUp\nwait 1\ntap HUD/ResultPanel/Card/Menu\nframes 5\nquit\n";
  r = RunProgram(args);
  dump = DumpOf(r);
  ASSERT_TRUE(dump.is_object()) << r.why();
  EXPECT_EQ(dump["scene"], "UIScene");
}

}  // namespace
