// Punches on their tween schedule, manual punches fired by their zone, the
// knock a punch gives a car (and the hit it costs), and hammers' delays.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/render/Animator.h"
#include "hud/CarDamage.h"
#include "track/ControlHammer.h"
#include "track/ManualPunchController.h"
#include "track/ObstacleHit.h"
#include "track/PunchController.h"
#include "track/TrackWorld.h"
#include "vehicles/Hazard.h"

using namespace ca;

namespace {

class PunchTest : public TrackWorld {
 protected:
  // A fist between a rest point and a punch point 4 m to the +x side of it.
  PunchController& Punch(float speed, float startWait, bool manual, Vector3 rest = {30, 1, 30}) {
    GameObject* restPoint = Make("Rest", rest);
    GameObject* reach = Make("Reach", rest + Vector3{4, 0, 0});
    fist = Make("Fist", rest);
    auto* punch = fist->AddComponent<PunchController>();
    punch->target = fist;
    punch->startPos = &restPoint->transform();
    punch->endPos = &reach->transform();
    punch->Speed = speed;
    punch->startWait = startWait;
    punch->isManualPunchController = manual;
    return *punch;
  }
  // How far the fist is out, 0 at rest, 1 at the punch point.
  float Out() const { return (fist->transform().position().x - 30) / 4; }
  GameObject* fist = nullptr;
};

TEST_F(PunchTest, TheAutomaticCycleRestsPunchesPullsBackAndAgain) {
  Punch(3, 1, false);
  Frame();  // the punch starts
  float start = Time::time;
  // When the fist first leaves its rest, arrives out, is back, and leaves again.
  float leaves = -1, out = -1, back = -1, again = -1;
  while (Time::time - start < 12 && again < 0) {
    Frame();
    float t = Time::time - start, o = Out();
    if (leaves < 0 && o > 1e-4f) leaves = t;
    if (leaves >= 0 && out < 0 && o > 1 - 1e-4f) out = t;
    if (out >= 0 && back < 0 && o < 1e-4f) back = t;
    if (back >= 0 && again < 0 && o > 1e-4f) again = t;
  }
  // Speed 3, startWait 1: the punch starts at 3 s, is out at 6 s, back at 7 s, and starts again at 9 s.
  EXPECT_NEAR(leaves, 3, 0.1f);
  EXPECT_NEAR(out, 6, 0.1f);
  EXPECT_NEAR(back, 7, 0.1f);
  EXPECT_NEAR(again, 9, 0.15f);
}

TEST_F(PunchTest, ACycleGoesOnOnlyWhenTheMovedObjectCarriesThePunch) {
  PunchController& punch = Punch(1, 0, false);
  GameObject* other = Make("Other", {30, 1, 30});
  punch.target = other;  // the completion goes to an object without the punch
  Run(3.5f + 0.4f + 0.2f);
  float first = other->transform().position().x;
  EXPECT_NEAR(first, 34, 1e-3f) << "punched once";
  Run(5);
  EXPECT_NEAR(other->transform().position().x, 34, 1e-3f) << "and stays out";
}

TEST_F(PunchTest, AManualPunchIsOutOneSecondAfterACarEntersWhateverItsSpeed) {
  for (float speed : {3.0f, 6.0f}) {
    SCOPED_TRACE(speed);
    SetUp();
    PunchController& punch = Punch(speed, 0, true);
    GameObject* zone = Zone("Zone", {0, 1, 30});
    zone->AddComponent<ManualPunchController>()->punchController = &punch;
    Run(3);
    EXPECT_NEAR(Out(), 0, 1e-4f) << "nothing before a car comes";
    Teleport(*car, {0, 0.2f, 30});
    Run(0.02f);  // the step that sees the car inside
    float entered = Time::time;
    RunUntil(3, [&] { return Out() >= 1; });
    EXPECT_NEAR(Time::time - entered, 1, 0.05f);
    RunUntil(10, [&] { return Out() <= 0; });
    EXPECT_NEAR(Time::time - entered, 1 + speed / 3, 0.1f);
    Run(5);
    EXPECT_NEAR(Out(), 0, 1e-4f) << "rests until the next entry";
  }
}

TEST_F(PunchTest, AManualZoneWithoutItsPunchIgnoresTheCar) {
  GameObject* zone = Zone("Zone", {0, 1, 30});
  zone->AddComponent<ManualPunchController>();
  Teleport(*car, {0, 0.2f, 30});
  Run(0.5f);
  SUCCEED();
}

TEST_F(PunchTest, APunchKnocksTheCarAsideAndCostsOneHit) {
  Obj("HUD").AddComponent<CarDamage>();
  RunUntil(20, [] { return MConstants::isGameStarted; });  // hits count once the run is released
  ASSERT_TRUE(MConstants::isGameStarted);
  Vector3 at = car->transform().position();
  // A fist at the car's side that shoots through where the car stands.
  PunchController& punch = Punch(0.5f, 0, true, at + Vector3{-4, 0.8f, 0});
  punch.ManualMoveForward();
  auto* box = fist->AddComponent<BoxCollider>();
  box->setSize({1.5f, 1.2f, 1.5f});
  auto* body = fist->AddComponent<Rigidbody>();
  body->setIsKinematic(true);
  fist->AddComponent<ObstacleHit>();
  float health = Hud().currentHealth;
  Run(1.2f);
  EXPECT_GT(car->transform().position().x - at.x, 0.5f) << "pushed by physics";
  EXPECT_FLOAT_EQ(Hud().currentHealth, health - HudMenuManager::Damage) << "one knock, one hit";
}

class HammerTest : public TrackWorld {
 protected:
  ControlHammer& Hammer(bool random, float startTime, bool animator = true) {
    GameObject* o = Make("Hammer", {0, 5, 40});
    if (animator) o->AddComponent<Animator>();
    auto* h = o->AddComponent<ControlHammer>();
    h->isRandome = random;
    h->startTime = startTime;
    return *h;
  }
};

TEST_F(HammerTest, AFixedDelayHoldsTheSwingUntilItsTime) {
  ControlHammer& hammer = Hammer(false, 2.5f);
  Frame();  // Start
  Animator& swing = *hammer.GetComponent<Animator>();
  EXPECT_FALSE(swing.enabled());
  Run(2.4f);
  EXPECT_FALSE(swing.enabled());
  Run(0.2f);
  EXPECT_TRUE(swing.enabled());
}

TEST_F(HammerTest, RandomDelaysAreWholeSecondsUpToNineAndDiffer) {
  std::set<float> delays;
  for (int i = 0; i < 40; ++i) {
    ControlHammer& h = Hammer(true, 100);
    Frame();
    EXPECT_EQ(h.delay(), std::floor(h.delay()));
    EXPECT_GE(h.delay(), 0);
    EXPECT_LE(h.delay(), 9);
    delays.insert(h.delay());
  }
  EXPECT_GE(delays.size(), 6u) << "hammers on one course swing out of step";
}

TEST_F(HammerTest, AHammerWithoutAnAnimatorWaitsAndDoesNothing) {
  ControlHammer& hammer = Hammer(false, 1, false);
  Run(2);
  EXPECT_TRUE(hammer.isActiveAndEnabled());
}

}  // namespace

// The autopilot's list of hazards is what a search of the scene finds, as
// parts come, go, are switched off and copied.
TEST_F(PunchTest, TheHazardsInTheSceneAreThoseASearchOfTheSceneFinds) {
  auto sorted = [](std::vector<Hazard*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  auto same = [&] { return sorted(Hazard::InTheScene()) == sorted(GameObject::FindObjectsOfType<Hazard>()); };
  GameObject* parent = Make("Obstacles", {0, 0, 0});
  std::vector<GameObject*> parts;
  for (int i = 0; i < 4; ++i) {
    GameObject* part = Make("Part", {static_cast<float>(i) * 5, 1, 20}, parent);
    part->AddComponent<ObstacleHit>();
    parts.push_back(part);
  }
  GameObject* loose = Make("Loose", {0, 1, 40});
  loose->AddComponent<ObstacleHit>();
  ASSERT_EQ(Hazard::InTheScene().size(), 5u);
  EXPECT_TRUE(same());
  parts[0]->SetActive(false);
  EXPECT_TRUE(same()) << "a part switched off";
  parts[1]->GetComponent<ObstacleHit>()->setEnabled(false);
  EXPECT_TRUE(same()) << "its component switched off: still found";
  GameObject::Destroy(parts[2]);
  Run(0.1f);
  EXPECT_TRUE(same()) << "a part destroyed";
  GameObject* copy = GameObject::Instantiate(*loose);
  EXPECT_TRUE(same()) << "a copy";
  parent->SetActive(false);
  EXPECT_TRUE(same()) << "the parts' parent switched off";
  ASSERT_EQ(Hazard::InTheScene().size(), 2u);
  parent->SetActive(true);
  parts[0]->SetActive(true);
  GameObject::Destroy(copy);
  Run(0.1f);
  EXPECT_TRUE(same()) << "all back on, the copy gone";
  EXPECT_EQ(Hazard::InTheScene().size(), 4u);
}
