// The race clock: what it shows and when, the time budget with bonuses, the
// star rule, and the time-check zones.
#include "race/RaceWorld.h"
#include "race/TimerCheck.h"

using namespace ca;

namespace {

class ClockTest : public RaceWorld {
 protected:
  // Tests read the text on the HUD, so they check what the player sees and not just the clock's
  // own value.
  static std::string Label() { return Obj("HUD/ClockLabel").GetComponent<Text>()->text; }
  // Sets the current level's own time before the clock's first frame.
  static void LevelTime(float seconds) { LevelsManager::instance->currentLevel()->time = seconds; }
};

TEST_F(ClockTest, TheLabelShowsWholeMinutesAndSecondsZeroPadded) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Fractions are cut, not rounded: 125.7 s becomes 125, or 2 minutes and 5 seconds. Minutes run
  // past two digits instead of wrapping into hours, and a slightly negative remainder shows as
  // zero.
  for (Case c : {Case{125.7f, "02 : 05"}, Case{59.99f, "00 : 59"}, Case{0, "00 : 00"}, Case{6000, "100 : 00"},
                 Case{60, "01 : 00"}, Case{-0.02f, "00 : 00"}})
    EXPECT_EQ(Timer::Format(c.seconds), c.shown) << c.seconds;
}

// Before the start the label holds the level's own time: 100 s less one frame is just over 99 s,
// shown as 01 : 39. When the story camera lets go, it restarts from zero and counts up.
TEST_F(ClockTest, AnUntimedLevelShowsItsTimeWhileHeldThenCountsUpAndNeverEndsTheRun) {
  Load(Mode::LEVEL, 5);  // 100 s, with a story camera
  Frame();
  EXPECT_EQ(Label(), "01 : 39") << "the level's time less the first frame";
  Run(3);
  EXPECT_EQ(Label(), "01 : 39");
  RunUntil(15, [] { return MConstants::isGameStarted; });
  Frame();
  EXPECT_EQ(Label(), "00 : 00");
  Run(65);
  EXPECT_EQ(Label(), "01 : 05");
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(ClockTest, TheLabelShowsTheClockAfterEveryStepWhoeverElseWroteIt) {
  // Level 2 is timed: the label counts down across whole seconds and a minute.
  Load(Mode::LEVEL, 2);
  // Starting at 61 s makes the countdown cross from 01 : 00 to 00 : 59 early in the loop.
  LevelTime(61);
  Frame();
  RunUntil(15, [] { return MConstants::isGameStarted; });
  int changes = 0;
  std::string last = Label();
  for (int i = 0; i < 150; ++i) {
    // Two steps in a row are overwritten, and at least one of them leaves the shown second
    // unchanged or nearly so; the label must be written again each step, not just when its second
    // changes.
    if (i == 40 || i == 41) Obj("HUD/ClockLabel").GetComponent<Text>()->text = "written elsewhere";
    Frame();
    ASSERT_EQ(Label(), Timer::Format(Timer::Instance->tempTime)) << "step " << i;
    changes += Label() != last;
    last = Label();
  }
  EXPECT_GE(changes, 3) << "it counted";
}

TEST_F(ClockTest, BonusesPostponeTheTimeOverButNotTheStars) {
  Load(Mode::LEVEL, 2);
  LevelTime(60);
  Frame();
  Hud().AddTime();
  Hud().AddTime();
  // Despite its name, AdditionalTime holds the whole budget: the level's 60 s plus two bonuses of
  // 20 s each.
  EXPECT_FLOAT_EQ(MConstants::AdditionalTime, 100);
  float over = RunUntil(120, [] { return MConstants::isGameOver; });
  EXPECT_NEAR(over, 100, 0.05f);
  EXPECT_GE(Clock().time, 100);
  EXPECT_EQ(Clock().getStars(), 1) << "measured against the level's 60 s";
}

// Three stars need at least 30 % of the level's time left and two need 15 %, both limits included:
// 42 s of 60 leaves 30 %, 50 s leaves about 17 %, and 55 s about 8 %. Running over, or a level
// time of zero, still gives one star.
TEST_F(ClockTest, StarsComeFromTheShareOfTheLevelsOwnTimeLeft) {
  Load(Mode::LEVEL, 1);
  Frame();
  struct Case {
    float levelTime, elapsed;
    int stars;
  };
  for (Case c : {Case{100, 70, 3}, Case{100, 85, 2}, Case{100, 85.1f, 1}, Case{60, 42, 3}, Case{60, 50, 2},
                 Case{60, 55, 1}, Case{60, 61, 1}, Case{0, 0, 1}, Case{0, 5, 1}}) {
    LevelTime(c.levelTime);
    // The elapsed time is written directly and no frame runs, so getStars is tested apart from the
    // ticking clock.
    Clock().time = c.elapsed;
    EXPECT_EQ(Clock().getStars(), c.stars) << c.levelTime << " s level after " << c.elapsed << " s";
  }
}

TEST_F(ClockTest, FreeAndMegaRunsTakeTheirTimeFromTheLevelList) {
  // LEVEL entry 2 is a 2-second timed mission; MEGA entry 2 has a story camera.
  struct Case {
    Mode mode;
    float over;
  };
  // The mega run is held for 14 s by its story camera before its 2 s begin; the free run starts at
  // once.
  for (Case c : {Case{Mode::MEGA, 14 + 2}, Case{Mode::FREE, 2}}) {
    Load(c.mode, 2);
    float over = RunUntil(20, [] { return MConstants::isGameOver; });
    EXPECT_NEAR(over, c.over, 0.05f);
    EXPECT_TRUE(Active("HUD/Revive"));
  }
}

// The budget is 10 + 20 = 30 s. The revive sets the elapsed time back but keeps the bonus, so the
// second run lasts the full 30 s.
TEST_F(ClockTest, TheReviveRestartsTheElapsedTimeWithTheWholeBudget) {
  Load(Mode::LEVEL, 2);
  LevelTime(10);
  Frame();
  Hud().AddTime();
  RunUntil(40, [] { return MConstants::isGameOver; });
  Hud().Revive();
  float second = RunUntil(40, [] { return MConstants::isGameOver; });
  EXPECT_NEAR(second, 30, 0.05f) << "bonus included";
}

TEST_F(ClockTest, ATimeCheckZoneOffersTheBonusToThePlayerAndComesBackAfterTenSeconds) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject& zone = Obj("Flat/TimeBonus");
  Teleport(PlayerCar(), {0, 0, 15});
  RunUntil(1, [&] { return !zone.activeSelf(); });
  ASSERT_FALSE(zone.activeSelf());
  EXPECT_TRUE(Active("HUD/AddTime"));
  // The car has to leave, or it would be standing in the zone when it comes back and take it
  // again.
  Teleport(PlayerCar(), {0, 0, -20});
  float back = RunUntil(12, [&] { return zone.activeSelf(); });
  // Time moves in steps, so the return may be seen up to one step away from 10 s.
  EXPECT_NEAR(back, 10, Step + 1e-3f);
}

TEST_F(ClockTest, ComputerDriversDoNotTakeTimeBonuses) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject& opponent = Obj("Opponent");
  Teleport(opponent, {0, 0, 15});
  Run(0.2f);
  EXPECT_TRUE(Active("Flat/TimeBonus"));
  EXPECT_FALSE(Active("HUD/AddTime"));
}

}  // namespace
