// Lap races: the checker marks a valid crossing, the lap line counts laps of
// the player and of computer drivers, and the finish barrier guards the line.
#include "drive/AiCarController.h"
#include "race/FinishLineController.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

class FinishTest : public RaceWorld {
 protected:
  // Tests begin one frame into level 4, the lap race, so its objects are already running.
  void SetUp() override {
    RaceWorld::SetUp();
    Load(Mode::LEVEL, 4);
    Frame();
  }
  // Three steps inside let the trigger notice the car. Moving it 6 back along z and running a
  // frame ends the contact, so the next call counts as a new entry.
  void Through(GameObject& car, const std::string& volume) {
    Vector3 at = Obj(volume).transform().position();
    Teleport(car, {at.x, 0, at.z});
    Run(3 * Step);
    Teleport(car, {at.x, 0, at.z - 6});  // out again
    Frame();
  }
  static int Laps() { return LevelsManager::instance->PlayerLaps; }
  static bool Valid() { return FinishLineController::instance->isValidFinishLineCrossing; }
};

// The checker sets the valid flag, and the line counts a lap and clears it again. A crossing
// without a fresh visit to the checker therefore adds nothing.
TEST_F(FinishTest, OnlyACrossingAfterTheCheckerCountsALap) {
  EXPECT_TRUE(Active("Laps/Hurdle"));
  Through(PlayerCar(), "Laps/LapLine");
  EXPECT_EQ(Laps(), 0);
  Through(PlayerCar(), "Laps/Checker");
  EXPECT_TRUE(Valid());
  EXPECT_FALSE(Active("Laps/Hurdle")) << "the checker removes the hurdle";
  Through(PlayerCar(), "Laps/LapLine");
  EXPECT_EQ(Laps(), 1);
  EXPECT_FALSE(Valid());
  Through(PlayerCar(), "Laps/LapLine");
  EXPECT_EQ(Laps(), 1) << "twice over the line without the checker is one lap";
}

// The crossing count has to exceed the number of laps, so with 2 laps the run goes on at a count
// of 2 and ends at 3. The check at the top of the loop proves that it did not end sooner.
TEST_F(FinishTest, TheRunEndsAtTheThirdValidCrossingWithTwoLaps) {
  ASSERT_EQ(LevelsManager::instance->currentLevelsNumbersOfLaps, 2);
  for (int lap = 1; lap <= 3; ++lap) {
    EXPECT_FALSE(MConstants::isGameOver) << lap;
    Through(PlayerCar(), "Laps/Checker");
    Through(PlayerCar(), "Laps/LapLine");
  }
  EXPECT_TRUE(MConstants::isGameOver);
  Hud().Revive();
  EXPECT_EQ(Laps(), 3) << "a revive keeps the laps";
}

TEST_F(FinishTest, AValidCrossingPassesTheBarrierUnharmedAndRemovesTheMarkerOnlyAfterThreeSeconds) {
  // The win flag is set beforehand so that a loss, which would clear it, can be seen at the end.
  MConstants::isPlayerWin = true;
  Through(PlayerCar(), "Laps/Checker");
  Teleport(PlayerCar(), {0, 0, 60});
  Run(0.2f);
  // The marker check that follows means something only while less than 3 s of game time have
  // passed, so a slow setup stops the test here.
  ASSERT_LT(Time::time, 3);
  EXPECT_TRUE(Active("Laps/Barrier/Cylinder")) << "the stay test waits for 3 s of game time";
  EXPECT_FALSE(Active("Laps/Explosion/Flash")) << "no explosion";
  float removed = RunUntil(4, [] { return !Active("Laps/Barrier/Cylinder"); });
  EXPECT_LT(removed, 4);
  EXPECT_GT(Time::time, 3);
  EXPECT_TRUE(MConstants::isPlayerWin);
  // Six more seconds give a delayed loss time to show itself.
  Run(6);
  EXPECT_FALSE(MConstants::isGameOver) << "no loss was scheduled";
}

// Opponents start at lap 1, where the player starts at 0, and the line counts them without the
// checker. With 2 laps to drive, reaching 3 means they are done, so they brake; the player's laps
// and the run are untouched.
TEST_F(FinishTest, OpponentsLapsAreCountedAndTheyBrakeAfterTheirLast) {
  GameObject& opponent = Obj("Opponent");
  auto* ai = opponent.GetComponent<AiCarController>();
  ASSERT_EQ(ai->currentLap, 1) << "set when it starts";
  Through(opponent, "Laps/Checker");
  EXPECT_EQ(ai->currentLap, 1) << "the checker counts nothing for opponents";
  Through(opponent, "Laps/LapLine");
  EXPECT_EQ(ai->currentLap, 2);
  EXPECT_FALSE(ai->inBrakeZone);
  Through(opponent, "Laps/LapLine");
  EXPECT_EQ(ai->currentLap, 3);
  EXPECT_TRUE(ai->inBrakeZone);
  EXPECT_EQ(Laps(), 0);
  EXPECT_FALSE(MConstants::isGameOver);
}

}  // namespace
