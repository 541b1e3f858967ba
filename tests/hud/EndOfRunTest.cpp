// Every way a run ends, each from its own trigger on the real scene: the
// flags it sets, the delays in game time, and the screen it opens.
#include "drive/CarDestruction.h"
#include "race/FinishLineController.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

// Ends a run in each of its ways on a loaded race scene, through hits, a spent clock, finish
// triggers, laps or the barrier, then checks the flags and the screen that follow. A test loads
// its level first, which builds a new scene, and only then sets the static run flags in MConstants
// it wants to start from. Triggers are fired by teleporting a car into them, and delays are
// measured in game time as frames run. A win leads to the result screen and a loss to the revive
// prompt; the result screen also follows a loss once the revive is declined.
class EndOfRunTest : public RaceWorld {
 protected:
  // Puts the player's car into a trigger volume and lets physics notice it.
  void Touch(const std::string& path) {
    // Only x and z come from the trigger; the car is set at height 0 whatever the height of the
    // volume's centre.
    Vector3 at = Obj(path).transform().position();
    Teleport(PlayerCar(), {at.x, 0, at.z});
    Frame();
    Frame();
  }
  // Game time from now until `done` holds, in whole frames.
  template <class F>
  float Until(F&& done) {
    float start = Time::time;
    // If `done` never holds, the wait gives up at 10 s and that time is returned, so a caller's
    // check against 1 s or 4 s fails instead of hanging.
    RunUntil(10, done);
    return Time::time - start;
  }
  // The delay from the frame a trigger took effect (`fired`) to `later`.
  template <class F, class G>
  float DelayAfterTouch(const std::string& path, F&& fired, G&& later) {
    Vector3 at = Obj(path).transform().position();
    Teleport(PlayerCar(), {at.x, 0, at.z});
    // The time until `fired` is thrown away, so the frames physics needs to notice the car do not
    // count towards the delay.
    Until(fired);
    return Until(later);
  }
  static bool ResultShown() { return Active("HUD/Result"); }
  static bool ReviveShown() { return Active("HUD/Revive"); }
};

TEST_F(EndOfRunTest, HealthRunsOutOnTheFifthHit) {
  Load(Mode::LEVEL, 1);
  Frame();
  MConstants::isPlayerWin = true;  // whatever the run had, a death is a loss
  // Each hit takes 20 of 100, so four leave 20 and a bar of 0.2, and the fifth lands on exactly 0.
  for (int hit = 1; hit <= 4; ++hit) Hud().doDamage();
  EXPECT_FLOAT_EQ(Hud().currentHealth, 20);
  EXPECT_FLOAT_EQ(Obj("HUD/Health").GetComponent<Image>()->fillAmount, 0.2f);
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_FALSE(ReviveShown());

  Hud().doDamage();
  EXPECT_FLOAT_EQ(Hud().currentHealth, 0) << "0 counts as dead";
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(ReviveShown());
  EXPECT_FALSE(ResultShown());
}

TEST_F(EndOfRunTest, TimeOverEndsTheRunInTheStepTheBudgetIsSpent) {
  struct Case {
    int level;
    bool won;
  };
  for (Case c : {Case{2, false}, Case{3, true}}) {  // timed, then survival
    SCOPED_TRACE(c.level);
    Load(Mode::LEVEL, c.level);
    float before = 0;
    // The predicate doubles as a probe: it notes the clock on each check but returns before noting
    // it once the run is over, so `before` keeps the last reading inside the budget. The two
    // readings must then lie one Step apart.
    RunUntil(5, [&] {
      if (MConstants::isGameOver) return true;
      before = Clock().time;
      return false;
    });
    ASSERT_TRUE(MConstants::isGameOver);
    EXPECT_LT(before, MConstants::AdditionalTime) << "the step before was still inside the budget";
    EXPECT_GE(Clock().time, MConstants::AdditionalTime);
    EXPECT_NEAR(Clock().time - before, Step, 1e-5f);
    EXPECT_EQ(Clock().tempTime, 0);
    EXPECT_EQ(Obj("HUD/ClockLabel").GetComponent<Text>()->text, "00 : 00");
    EXPECT_EQ(MConstants::isPlayerWin, c.won);
    EXPECT_EQ(ResultShown(), c.won);
    EXPECT_EQ(ReviveShown(), !c.won);
    float stopped = Clock().time;
    Run(0.5f);
    EXPECT_EQ(Clock().time, stopped) << "the clock stops with the run";
  }
}

TEST_F(EndOfRunTest, TheFinishCheckpointFreezesTheCarAfterOneSecondAndShowsTheResultAfterFour) {
  Load(Mode::LEVEL, 1);
  Frame();
  Touch("Flat/CP1");
  Touch("Flat/CP2");
  ASSERT_FALSE(MConstants::isGameOver);
  Rigidbody& body = Body(PlayerCar());
  float frozen = DelayAfterTouch("Flat/Finish", [] { return MConstants::isGameOver; }, [&] { return body.isKinematic(); });
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_NEAR(frozen, 1.0f, Step + 1e-4f);
  EXPECT_FALSE(ResultShown());
  // This second wait starts at the freeze, about 1 s in, so the first delay is added to get the
  // time since the finish: 1 + 3 = 4 s. One Step of tolerance covers the rounding to whole frames.
  float shown = frozen + Until([] { return ResultShown(); });
  EXPECT_NEAR(shown, 4.0f, Step + 1e-4f);
  EXPECT_FALSE(ReviveShown());
}

TEST_F(EndOfRunTest, TheLastLapEndsTheRunByTheWinFlagAsOtherPartsLeftIt) {
  for (bool flaggedWin : {false, true}) {
    SCOPED_TRACE(flaggedWin);
    Load(Mode::LEVEL, 4);
    Frame();
    MConstants::isPlayerWin = flaggedWin;  // a finish ramp may have set it during the run
    // Two laps must leave the run going; the third is driven after the loop because it is the one
    // that ends it. Each lap touches Checker before LapLine.
    for (int lap = 1; lap <= 2; ++lap) {
      Touch("Laps/Checker");
      Touch("Laps/LapLine");
      Teleport(PlayerCar(), {0, 0, 0});
      Frame();
      EXPECT_FALSE(MConstants::isGameOver) << "lap " << lap;
    }
    Touch("Laps/Checker");
    Touch("Laps/LapLine");
    EXPECT_EQ(LevelsManager::instance->PlayerLaps, 3);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_EQ(MConstants::isPlayerWin, flaggedWin);
    EXPECT_EQ(ResultShown(), flaggedWin);
    EXPECT_EQ(ReviveShown(), !flaggedWin);
  }
}

TEST_F(EndOfRunTest, TheFinishTriggerOpensTheResultFourSecondsLaterWonOrLostByTheFlagThen) {
  Load(Mode::LEVEL, 4);
  Frame();
  MConstants::isPlayerWin = false;
  // The second predicate is polled while the screen is pending, so it can also flip the flag
  // partway through. Had the outcome been taken at the trigger, the flag would still have been
  // false and the run lost.
  float since = DelayAfterTouch("Laps/FinishTrigger", [] { return MConstants::isGameOver; }, [] {
    if (Time::time > 2) MConstants::isPlayerWin = true;  // changed while the screen waits
    return ResultShown();
  });
  EXPECT_NEAR(since, 4.0f, Step + 1e-4f);
  EXPECT_TRUE(MConstants::isPlayerWin) << "the screen opens with the flag as it stands then";
  EXPECT_FALSE(ReviveShown());
}

TEST_F(EndOfRunTest, AnyCarReachingTheFinishTriggerEndsTheRun) {
  Load(Mode::LEVEL, 4);
  Obj("Opponent").SetActive(true);
  Frame();
  GameObject& opponent = Obj("Opponent");
  Teleport(opponent, Obj("Laps/FinishTrigger").transform().position() - Vector3{0, 1, 0});
  Frame();
  Frame();
  EXPECT_TRUE(MConstants::isGameOver);
  // Just over the 4 s the result screen takes after this trigger.
  Run(4.1f);
  EXPECT_TRUE(ResultShown());
}

TEST_F(EndOfRunTest, TheBarrierLosesAfterTheExplosionAndReportsItsLossEvenAfterARevive) {
  Load(Mode::LEVEL, 4);
  Frame();
  // Set to true so that its drop to false marks the moment the barrier takes effect.
  MConstants::isPlayerWin = true;
  Teleport(PlayerCar(), {0, 0, 60});  // into the barrier, with no valid crossing
  Until([] { return !MConstants::isPlayerWin; });
  float lossStart = Time::time;
  EXPECT_TRUE(Active("Flash")) << "blown apart by the explosion effect";
  EXPECT_FALSE(MConstants::isGameOver) << "the clock runs on while the loss waits";
  float elapsed = Clock().time;
  Run(1);
  EXPECT_GT(Clock().time, elapsed);

  // Meanwhile the run is lost another way and revived.
  for (int hit = 0; hit < 5; ++hit) Hud().doDamage();
  ASSERT_TRUE(ReviveShown());
  // Closed by hand, so that the prompt seen at the end can only come from the barrier's own loss.
  Obj("HUD/Revive").SetActive(false);
  Hud().Revive();
  EXPECT_FALSE(MConstants::isGameOver);

  RunUntil(6, [] { return MConstants::isGameOver; });
  // Measured from the barrier, so the 1 s already run counts: the revive neither cancels the
  // pending loss nor restarts its 5 s.
  EXPECT_NEAR(Time::time - lossStart, 5.0f, Step + 1e-4f);
  EXPECT_TRUE(ReviveShown()) << "the barrier's GameOver comes a second time";
}

TEST_F(EndOfRunTest, WithoutAnExplosionEffectTheBarrierLosesAfterOneSecond) {
  Load(Mode::LEVEL, 4);
  Obj("Laps/Explosion").SetActive(false);
  Frame();
  MConstants::isPlayerWin = true;
  // The flag falls at the touch and the prompt follows 1 s later, against 5 s when the explosion
  // effect is active.
  float since = DelayAfterTouch("Laps/Barrier", [] { return !MConstants::isPlayerWin; }, [] { return ReviveShown(); });
  EXPECT_NEAR(since, 1.0f, Step + 1e-4f);
  EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(EndOfRunTest, DecliningTheReviveOpensTheResultScreenForALostRun) {
  Load(Mode::LEVEL, 1);
  Frame();
  for (int hit = 0; hit < 5; ++hit) Hud().doDamage();
  Obj("HUD/Revive").SetActive(false);
  Hud().GameOverByNoRevive();
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(ResultShown());
  EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(EndOfRunTest, ARunIsRevivedAsOftenAsItIsLost) {
  Load(Mode::LEVEL, 2);  // a 2-second timed mission
  for (int loss = 1; loss <= 3; ++loss) {
    SCOPED_TRACE(loss);
    RunUntil(3, [] { return ReviveShown(); });
    ASSERT_TRUE(ReviveShown());
    // Running out of time is what loses this run, so health is lowered by hand to make the refill
    // to 100 visible; the slowed time scale below does the same for its reset to 1.
    Hud().currentHealth = 40;
    Obj("HUD/Revive").SetActive(false);  // the prompt closes itself when the reward comes
    Time::timeScale = 0.001f;
    Hud().Revive();
    EXPECT_FLOAT_EQ(Hud().currentHealth, 100);
    EXPECT_FLOAT_EQ(Obj("HUD/Health").GetComponent<Image>()->fillAmount, 1);
    // With the clock back at 0 the 2-second budget has to run out again, which is how the next
    // pass of the loop gets its loss within 3 s.
    EXPECT_EQ(Clock().time, 0) << "the whole allowance again";
    EXPECT_FALSE(MConstants::isGameOver);
    EXPECT_EQ(Time::timeScale, 1);
    Frame();
    EXPECT_GT(Clock().time, 0) << "the clock runs again";
  }
}

TEST_F(EndOfRunTest, ReviveRepairsThePlayersCarAndReplacesOneBrokenApart) {
  Load(Mode::LEVEL, 1);
  Frame();
  PlayerController().damage = 60;
  Hud().Revive();
  EXPECT_EQ(PlayerController().damage, 0);

  // A Ref tests false once its object is destroyed, so it can still be asked after the
  // replacement, when a plain reference would dangle.
  Ref<GameObject> broken = &PlayerCar();
  Vector3 at = broken->transform().position();
  broken->GetComponent<CarDestruction>()->BreakApart();
  Hud().Revive();
  Frame();
  EXPECT_FALSE(broken) << "the broken car is gone";
  GameObject& fresh = PlayerCar();
  EXPECT_FALSE(fresh.GetComponent<CarDestruction>()->isBroken());
  EXPECT_TRUE(fresh.GetComponent<CarController>()->canControl);
  EXPECT_LT(Vector3::Distance(fresh.transform().position(), at), 0.5f) << "in the old car's place";
}

}  // namespace
