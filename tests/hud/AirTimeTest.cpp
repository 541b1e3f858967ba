// Air time on the real car: each physics step the car's meter decides
// whether it is airborne from its wheels' ground contact and its speed, and
// hands the score (20 points a second) to the HUD.
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "hud/AirTimeMeter.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

class AirTimeTest : public RaceWorld {
 protected:
  // The player's car on the flat course, held at its height and heading by
  // locks so that each test decides when its wheels touch something.
  void SetUpCar(bool store = false) {
    Load(Mode::LEVEL, 1, store);
    Run(1);  // spawned and settled on its springs
    car = &PlayerCar();
    body = &Body(*car);
    meter = car->GetComponent<CarController>()->extension<AirTimeMeter>();
    ASSERT_NE(meter, nullptr);
    groundHeight = car->transform().position().y;
    body->setFreezePositionY(true);
    body->setFreezeRotation(true);
  }
  void Lift(float metres = 3) { MoveTo(groundHeight + metres); }
  void Land() { MoveTo(groundHeight); }
  void MoveTo(float y) {
    Vector3 p = car->transform().position();
    Teleport(*car, {p.x, y, p.z});
    body->setVelocity(velocity);
    body->setAngularVelocity({});
  }
  // Frames until the meter has counted one more airborne step than now.
  void UntilFirstAirborneStep() {
    float before = meter->inAirTime;
    RunUntil(1, [&] { return meter->inAirTime > before; });
  }
  bool ReadoutShown() const { return Active("HUD/AirTime"); }
  std::string Readout() const { return Obj("HUD/AirTime").GetComponent<Text>()->text; }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  AirTimeMeter* meter = nullptr;
  float groundHeight = 0;
  Vector3 velocity{0, 0, 5};  // 18 km/h
};

TEST_F(AirTimeTest, TheReadoutAppearsOnlyOnceTheStretchHasPassedAQuarterSecond) {
  struct Case {
    float step;
    int quietSteps;  // airborne steps that show nothing: up to exactly 0.25 s
    const char* first;
  };
  for (Case c : {Case{0.02f, 12, "滞空时间 5"}, Case{0.0625f, 4, "滞空时间 6"}}) {
    SCOPED_TRACE(c.step);
    SetUpCar();
    Time::fixedDeltaTime = c.step;
    Lift();
    UntilFirstAirborneStep();
    for (int n = 1; n <= c.quietSteps; ++n) {
      EXPECT_FALSE(ReadoutShown()) << n << " airborne steps, " << meter->inAirTime << " s";
      EXPECT_FALSE(meter->isInAir);
      engine->runFrame(c.step);
    }
    EXPECT_TRUE(meter->isInAir);
    ASSERT_TRUE(ReadoutShown()) << meter->inAirTime << " s";
    EXPECT_EQ(Readout(), c.first);
  }
}

TEST_F(AirTimeTest, HopsTooShortToCountAddUpIntoTheNextJump) {
  SetUpCar();
  float total = 0;
  for (int hop = 0; hop < 2; ++hop) {
    Lift();
    RunUntil(1, [&] { return meter->inAirTime >= total + 0.07f; });
    Land();
    RunUntil(1, [&] { return !AirTimeMeter::Airborne(PlayerController()); });
    Frame();
    EXPECT_FALSE(ReadoutShown());
    EXPECT_GT(meter->inAirTime, total) << "a hop is never cleared";
    total = meter->inAirTime;
  }
  ASSERT_GT(total, 0.15f) << "two hops of about 0.1 s";
  // The jump counts from the hops' time: its stretch passes 0.25 s that much sooner.
  Lift();
  UntilFirstAirborneStep();
  int quiet = 0;
  while (!ReadoutShown() && quiet < 20) {
    Frame();
    ++quiet;
  }
  float shownAt = total + (quiet + 1) * Step;
  EXPECT_GT(shownAt, 0.25f);
  EXPECT_LE(shownAt - Step, 0.25f + 1e-5f);
  EXPECT_EQ(Readout(), "滞空时间 " + std::to_string(static_cast<int>(meter->inAirTime * 20)));
  EXPECT_NEAR(meter->inAirTime, shownAt, 1e-4f) << "the score includes the hops";
}

TEST_F(AirTimeTest, OnlyTheFrontWheelsAndTheRearLeftOneDecide) {
  struct Case {
    const char* padUnder;
    bool airborne;
  };
  for (Case c : {Case{"RR", true}, Case{"RL", false}, Case{"FL", false}}) {
    SCOPED_TRACE(c.padUnder);
    // Sliding diagonally over a long, narrow diagonal strip just under one
    // wheel and below the body: no other wheel crosses it.
    velocity = Vector3{1, 0, 1}.normalized() * 5;
    SetUpCar();
    Lift(2);
    Vector3 wheel = Obj(std::string(car->name) + "/" + c.padUnder).transform().position();
    auto* pad = GameObject::Create("Pad");
    pad->transform().setLocalPosition(Vector3{wheel.x, wheel.y - 0.55f - 0.5f, wheel.z} + velocity.normalized() * 10);
    pad->transform().setLocalRotation(Quaternion::Euler(0, 45, 0));
    pad->AddComponent<BoxCollider>()->setSize({0.8f, 1, 30});
    Run(0.4f);
    WheelCollider* touching = Obj(std::string(car->name) + "/" + c.padUnder).GetComponent<WheelCollider>();
    EXPECT_TRUE(touching->isGrounded());
    EXPECT_EQ(ReadoutShown(), c.airborne);
    EXPECT_EQ(meter->inAirTime > 0, c.airborne);
  }
}

TEST_F(AirTimeTest, ACarMovingAtTwoKilometresAnHourOrLessIsNeverAirborne) {
  velocity = {0, 0, 2 / 3.6f - 0.05f};
  SetUpCar();
  Lift();
  Run(1);
  EXPECT_EQ(meter->inAirTime, 0);
  EXPECT_FALSE(ReadoutShown());
}

TEST_F(AirTimeTest, LandingKeepsANewBestAsAWholeNumberAndHidesTheReadout) {
  SetUpCar(/*store=*/true);
  record().BestAirTime = 12;
  Lift();
  UntilFirstAirborneStep();
  Run(1);
  float score = meter->inAirTime * 20;
  ASSERT_TRUE(ReadoutShown());
  Land();
  RunUntil(1, [&] { return !meter->isInAir; });
  EXPECT_EQ(meter->inAirTime, 0);
  EXPECT_FALSE(ReadoutShown());
  float best = record().BestAirTime;
  EXPECT_GT(best, 12);
  EXPECT_EQ(best, std::trunc(best));
  EXPECT_NEAR(best, score, 1.5f);
  EXPECT_EQ(Obj("HUD/BestAirTime").GetComponent<Text>()->text, std::to_string(static_cast<int>(best)));
}

TEST_F(AirTimeTest, TheBestIsComparedUntruncatedAndStoredWhole) {
  SetUpCar(/*store=*/true);
  struct Case {
    float best, score, after;
  };
  for (Case c : {Case{20, 20.7f, 20}, Case{20, 25.9f, 25}, Case{20, 19.5f, 20}}) {
    record().BestAirTime = c.best;
    Hud().SaveAirTime(c.score);
    EXPECT_EQ(record().BestAirTime, c.after) << c.score;
  }
}

TEST_F(AirTimeTest, WithoutAStoreLandingOnlyHidesTheReadouts) {
  SetUpCar(/*store=*/false);
  Obj("HUD/AirTime").SetActive(true);
  Hud().SaveAirTime(40);
  EXPECT_FALSE(ReadoutShown());
  EXPECT_EQ(Obj("HUD/BestAirTime").GetComponent<Text>()->text, "as the scene has it");
}

TEST_F(AirTimeTest, ARealDropScoresItsTimeInTheAir) {
  SetUpCar(/*store=*/true);
  body->setFreezePositionY(false);
  body->setFreezeRotation(false);
  velocity = {0, 0, 8};
  Lift(3);
  RunUntil(3, [&] { return meter->isInAir; });
  RunUntil(3, [&] { return !meter->isInAir; });
  // A 3 m fall lasts sqrt(2 * 3 / 9.81) = 0.78 s: about 15 points.
  EXPECT_GE(record().BestAirTime, 14);
  EXPECT_LE(record().BestAirTime, 17);
}

}  // namespace

// The start: start points stand above the road, and rivals jump too; none of
// that is the player's air time.
class SpawnAirTimeTest : public RaceWorld {
 protected:
  void LoadWithStartsRaised(float metres) {
    Load(Mode::LEVEL, 1, /*store=*/true);
    for (const char* start : {"Flat/StartA", "Flat/StartB"}) {
      Transform& t = Obj(start).transform();
      t.setPosition(t.position() + Vector3{0, metres, 0});
    }
    Frame();  // the spawn
  }
  bool ReadoutEverShown(float seconds) {
    bool shown = false;
    RunUntil(seconds, [&] { return (shown = shown || Active("HUD/AirTime")), false; });
    return shown;
  }
};

TEST_F(SpawnAirTimeTest, ACarSpawnsOnItsWheelsAndTheStartIsNoJump) {
  LoadWithStartsRaised(1);
  EXPECT_NEAR(PlayerCar().transform().position().y, 0, 0.05f) << "on the ground, not at the point 1 m above it";
  Frame();
  for (WheelCollider* w : PlayerController().wheels()) EXPECT_TRUE(w->isGrounded());
  EXPECT_FALSE(ReadoutEverShown(1));
  EXPECT_EQ(record().BestAirTime, 0);
}

TEST_F(SpawnAirTimeTest, TheMeterCountsOnlyOnceTheCarHasTouchedTheGround) {
  LoadWithStartsRaised(5);  // too high to look for the ground: the car falls
  ASSERT_GT(PlayerCar().transform().position().y, 4);
  AirTimeMeter* meter = PlayerController().extension<AirTimeMeter>();
  EXPECT_FALSE(ReadoutEverShown(2)) << "the fall at the start scores nothing";
  EXPECT_TRUE(meter->hasTouchedGround);
  EXPECT_EQ(meter->inAirTime, 0);
  EXPECT_EQ(record().BestAirTime, 0);
}

TEST_F(SpawnAirTimeTest, ARivalsJumpIsNotThePlayersAirTime) {
  LoadWithStartsRaised(0);
  Run(1);
  GameObject& rival = Obj("Opponent");
  ASSERT_TRUE(rival.GetComponent<CarController>()->AIController);
  Teleport(rival, rival.transform().position() + Vector3{0, 4, 0});
  Body(rival).setVelocity({0, 0, 8});
  EXPECT_FALSE(ReadoutEverShown(2));
  EXPECT_EQ(record().BestAirTime, 0);
}
