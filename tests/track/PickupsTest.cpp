// Health kits, ramp cameras, car switchers, start hiders and loose props on
// the real engine and physics, with the player's car touching them.
#include <map>

#include "drive/ChaseCamera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "track/HealthKit.h"
#include "track/RampController.h"
#include "track/RampTrigger.h"
#include "track/SmoothLookAt.h"
#include "track/StartHider.h"
#include "track/StaticObjectController.h"
#include "track/TrackWorld.h"
#include "track/VehicleSwitcher.h"

using namespace ca;

namespace {

// Tests the things on a course that react when the player's car drives into them, with no window
// needed. Each fixture builds its object away from the car; a test then teleports the car into it
// and runs the clock briefly, so that a physics step sees the overlap and reports the entry.
// Several ramp tests call the trigger handler directly instead, which leaves physics out. Results
// are read from shared state: the HUD's health, the player's current car, the chase camera and the
// run's won and over flags.
class HealthKitTest : public TrackWorld {
 protected:
  // A kit standing away from the car, which is then put on it.
  HealthKit& Kit(float amount) {
    GameObject* o = Make("Kit", {20, 1, 20});
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->setIsTrigger(true);
    cap->radius = 1.5f;
    cap->height = 3;
    inner = Make("Inner", {}, o);
    auto* kit = o->AddComponent<HealthKit>();
    kit->healthToIncrease = amount;
    kit->Inner = inner;
    kit->capCollider = cap;
    return *kit;
  }
  // Works only after Kit, whose spot it drives to. The 0.1 s lets physics notice the overlap, and
  // it counts towards the kit's eight seconds.
  void Touch() {
    Teleport(*car, {20, 0.2f, 20});
    Run(0.1f);
  }
  GameObject* inner = nullptr;
};

TEST_F(HealthKitTest, HealsUpToTheCapAndIsUsedUpEvenAtFullHealth) {
  struct Case {
    float health, amount, expected;
  };
  // 90 + 30 would be 120 and stops at the cap of 100. Health below zero is not raised to zero
  // first: -10 + 45 gives 35.
  for (Case c : {Case{90, 30, 100}, Case{50, 30, 80}, Case{100, 30, 100}, Case{-10, 45, 35}}) {
    SCOPED_TRACE(testing::Message() << c.health << " + " << c.amount);
    // gtest runs SetUp once per test, so each further case calls it by hand before making its own
    // kit.
    SetUp();
    HealthKit& kit = Kit(c.amount);
    Hud().currentHealth = c.health;
    Touch();
    EXPECT_FLOAT_EQ(Hud().currentHealth, c.expected);
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_FALSE(kit.capCollider->enabled());
  }
}

TEST_F(HealthKitTest, ComesBackEightSecondsLaterAndServesAgain) {
  HealthKit& kit = Kit(30);
  Hud().currentHealth = 40;
  Touch();
  ASSERT_FLOAT_EQ(Hud().currentHealth, 70);
  Run(1);  // sitting in the spent kit: nothing more
  EXPECT_FLOAT_EQ(Hud().currentHealth, 70);
  // The car waits elsewhere while the kit returns; left inside, it could take the kit again before
  // the check that it is back.
  Teleport(*car, {-20, 0.2f, 20});
  // 0.1 s in Touch, 1 s in the kit and 6.6 s here make 7.7 s, still short of eight; the next 0.4 s
  // reach 8.1 s.
  Run(6.6f);
  EXPECT_FALSE(inner->activeSelf());
  Run(0.4f);
  EXPECT_TRUE(inner->activeSelf()) << "back 8 s after it was taken";
  EXPECT_TRUE(kit.capCollider->enabled());
  Touch();
  EXPECT_FLOAT_EQ(Hud().currentHealth, 100);
}

TEST_F(HealthKitTest, OnlyThePlayersTagsTakeIt) {
  Kit(30);
  Hud().currentHealth = 40;
  // The tag that counts is the one on the body collider's object, and it must be changed before
  // the car enters.
  BodyCollider(*car).gameObject().tag = "AICarCollider";
  Touch();
  EXPECT_FLOAT_EQ(Hud().currentHealth, 40);
  EXPECT_TRUE(inner->activeSelf());
}

class RampTest : public TrackWorld {
 protected:
  // The numbers in `cars` are indices into the spawner's selectable vehicles. An empty list makes
  // a ramp that only films.
  RampController& Ramp(std::vector<int> cars = {}) {
    GameObject* o = Zone("Ramp", {20, 1, 20});
    camObject = Make("RampCamera", {40, 6, 20});
    camObject->AddComponent<Camera>();
    look = camObject->AddComponent<SmoothLookAt>();
    // Starts switched off, so that a test finding it enabled knows the ramp did it.
    look->setEnabled(false);
    auto* ramp = o->AddComponent<RampController>();
    ramp->camera = camObject;
    ramp->smooth = look;
    ramp->isVehicleSwitcher = !cars.empty();
    for (int c : cars) ramp->currentCarController.push_back(Spawner().selectableVehicles[c]);
    ramp->Awake();  // added after the load: as the scene's ramp would, it hides its camera
    return *ramp;
  }
  static Camera& Chase() { return *ChaseCamera::instance->GetComponent<Camera>(); }
  GameObject* camObject = nullptr;
  SmoothLookAt* look = nullptr;
};

TEST_F(RampTest, FilmsTheCarForFourSecondsAndGivesTheCameraBack) {
  RampController& ramp = Ramp();
  EXPECT_FALSE(camObject->activeSelf()) << "hidden until a car comes";
  Teleport(*car, {20, 0.2f, 20});
  Run(0.1f);
  EXPECT_TRUE(ramp.isCameraSwitched);
  EXPECT_TRUE(camObject->activeSelf());
  EXPECT_TRUE(look->enabled());
  EXPECT_EQ(look->target.get(), &BodyCollider(*car).transform());
  EXPECT_FALSE(Chase().enabled());
  Run(0.5f);
  Vector3 toCar = (car->transform().position() - camObject->transform().position()).normalized();
  // Both vectors have length one, so 0.9 allows the view to be about 26 degrees off the car.
  EXPECT_GT(Vector3::Dot(camObject->transform().forward(), toCar), 0.9f) << "it looks at the car";

  // Out and in again while filming: the four seconds run on from the first entry.
  Teleport(*car, {-20, 0.2f, 20});
  Run(1.0f);
  Teleport(*car, {20, 0.2f, 20});
  Run(2.2f);
  EXPECT_TRUE(ramp.isCameraSwitched) << "3.8 s after the first entry";
  // 0.1 + 0.5 + 1.0 + 2.2 + 0.4 makes 4.2 s since the first entry. Had the second entry, at 1.6 s,
  // restarted the count, filming would last until 5.6 s and the checks below would fail.
  Run(0.4f);
  EXPECT_FALSE(ramp.isCameraSwitched) << "4 s after the first entry";
  EXPECT_FALSE(camObject->activeSelf());
  EXPECT_FALSE(look->enabled());
  EXPECT_TRUE(Chase().enabled());
}

TEST_F(RampTest, ResettingTheCameraRestoresTheTimeScale) {
  Ramp().SwitchCamera(*car);
  Time::timeScale = 0.5f;
  // At half speed 8.5 s are 4.25 s of game time, just past the end of filming.
  Run(8.5f);  // four seconds of game time
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(RampTest, ASwitchingRampHandsOverEachOfItsCarsAsOftenAndFilmsIt) {
  RampController& ramp = Ramp({0, 1, 2});
  std::map<std::string, int> handed;
  Collider& body = BodyCollider(*car);
  for (int i = 0; i < 300; ++i) {
    ramp.OnTriggerEnter(body);
    GameObject& now = PlayerCar();
    ++handed[now.name];
    EXPECT_TRUE(now.GetComponent<CarController>()->canControl);
    EXPECT_EQ(look->target.get(), &now.transform()) << "films the car it hands over";
    // Filming has to end by hand in each round, since an entry during filming is ignored and would
    // hand over no car.
    ramp.ResetCamera();
  }
  ASSERT_EQ(handed.size(), 3u);
  // With three equally likely cars, 300 draws average 100 each with a spread of about 8, so a
  // margin of 30 leaves room for chance but not for a favoured car.
  for (auto& [name, n] : handed) EXPECT_NEAR(n, 100, 30) << name;
}

TEST_F(RampTest, ASecondEntryWhileFilmingSwitchesNothing) {
  RampController& ramp = Ramp({1});
  Collider& body = BodyCollider(*car);
  ramp.OnTriggerEnter(body);
  ASSERT_EQ(PlayerCar().name, "Blue");
  // Puts the player back in the first car, so that a second switch would show as Blue again. With
  // one car on the list, the ramp's choice is certain.
  Spawner().switchVehicle(*car->GetComponent<CarController>());
  ramp.OnTriggerEnter(body);
  EXPECT_EQ(PlayerCar().name, "Red");
}

TEST_F(RampTest, ASwitchingRampWithoutCarsDoesNothing) {
  RampController& ramp = Ramp();
  // Set by hand because Ramp leaves it off for an empty list. With nothing to hand over the entry
  // stops early: no filming, and no win although this is a finish point.
  ramp.isVehicleSwitcher = true;
  ramp.isFinishPoint = true;
  ramp.OnTriggerEnter(BodyCollider(*car));
  EXPECT_FALSE(ramp.isCameraSwitched);
  EXPECT_EQ(&PlayerCar(), car);
  EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(RampTest, AFinishRampMarksTheRunWonWithoutEndingIt) {
  RampController& ramp = Ramp();
  ramp.isFinishPoint = true;
  Teleport(*car, {20, 0.2f, 20});
  Run(0.1f);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(RampTest, TheRampsSecondTriggerFilmsOnlyThePlayersTag) {
  // The ramp itself could switch to another car, so keeping the same one shows that the second
  // trigger only films.
  RampController& ramp = Ramp({1});
  GameObject* second = Zone("Landing", {-20, 1, 20});
  second->AddComponent<RampTrigger>()->ramp = &ramp;
  BodyCollider(*car).gameObject().tag = "AICarCollider";
  Teleport(*car, {-20, 0.2f, 20});
  Run(0.1f);
  EXPECT_FALSE(ramp.isCameraSwitched);
  BodyCollider(*car).gameObject().tag = "PlayerCollider";
  // Changing the tag inside the zone makes no new entry; the car has to leave and come in again.
  Teleport(*car, {0, 0.2f, 40});
  Run(0.1f);
  Teleport(*car, {-20, 0.2f, 20});
  Run(0.1f);
  EXPECT_TRUE(ramp.isCameraSwitched);
  EXPECT_EQ(&PlayerCar(), car) << "it switches no car";
}

class SwitcherTest : public TrackWorld {};

TEST_F(SwitcherTest, HandsControlToTheStandingCarAndPutsOutItsEffect) {
  CarController& blue = StandingCar("Cars/Blue", {20, 0.2f, 40});
  GameObject* zone = Zone("Switch", {20, 1, 20});
  GameObject* sparkle = Make("Sparkle", {}, zone);
  auto* switcher = zone->AddComponent<VehicleSwitcher>();
  switcher->currentCarController = &blue;
  switcher->Particles = sparkle;
  // The old car's 10 m/s is what the new car must take over; the check below accepts more than 5.
  Body(*car).setVelocity({0, 0, 10});
  Teleport(*car, {20, 0.2f, 20});
  Run(0.1f);
  EXPECT_EQ(&PlayerCar(), &blue.gameObject());
  EXPECT_TRUE(blue.canControl);
  EXPECT_FALSE(car->activeSelf()) << "the old car is put away";
  EXPECT_FALSE(sparkle->activeSelf());
  EXPECT_GT(Body(blue.gameObject()).velocity().z, 5) << "the new car goes on at the old one's speed";

  // The handed-over car driving through its own zone switches nothing.
  Teleport(blue.gameObject(), {20, 0.2f, 20});
  Run(0.1f);
  EXPECT_EQ(&PlayerCar(), &blue.gameObject());
  EXPECT_TRUE(zone->activeSelf()) << "the zone stays";
}

class StartHiderTest : public TrackWorld {};

TEST_F(StartHiderTest, ThePlayersCarHidesItAnOpponentTagDoesNot) {
  GameObject* ribbon = Zone("Ribbon", {20, 1, 20});
  ribbon->AddComponent<StartHider>();
  BodyCollider(*car).gameObject().tag = "AICarCollider";
  Teleport(*car, {20, 0.2f, 20});
  Run(0.1f);
  EXPECT_TRUE(ribbon->activeSelf());
  BodyCollider(*car).gameObject().tag = "PlayerCollider";
  Teleport(*car, {-20, 0.2f, 20});
  Run(0.1f);
  Teleport(*car, {20, 0.2f, 20});
  Run(0.1f);
  EXPECT_FALSE(ribbon->activeSelf());
}

class PropTest : public TrackWorld {
 protected:
  // A 2 m crate, as tall as a car's body.
  Rigidbody& Prop(Vector3 at) {
    GameObject* o = Make("Crate", at);
    o->transform().setLocalScale({2, 2, 2});
    o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    body->setMass(40);
    // A kinematic body is not moved by contacts, so the crate holds still until its controller
    // releases it.
    body->setIsKinematic(true);
    o->AddComponent<StaticObjectController>();
    return *body;
  }
};

TEST_F(PropTest, StaysFixedUntilACarHitsItThenPhysicsMovesIt) {
  Rigidbody& crate = Prop({0, 1, 12});
  // A falling box that is no car lands on it: the crate stays where it is.
  GameObject* box = Make("Box", {0, 4, 12});
  box->AddComponent<BoxCollider>();
  box->AddComponent<Rigidbody>()->setMass(20);
  // The box's centre starts 2 m above the crate's top, a fall of under 0.7 s, so it has landed
  // well before the check.
  Run(1.5f);
  EXPECT_TRUE(crate.isKinematic());
  EXPECT_LT(Vector3::Distance(crate.transform().position(), {0, 1, 12}), 1e-3f);

  // Any car, the player's or not, knocks it loose.
  car->SetActive(false);
  // Blue is not the player's car, and with that one switched off only Blue can hit the crate.
  CarController& blue = StandingCar("Cars/Blue", {0, 0.6f, 4});
  Frame();
  Body(blue.gameObject()).setVelocity({0, 0, 12});
  RunUntil(3, [&] { return !crate.isKinematic(); });
  EXPECT_FALSE(crate.isKinematic());
  // The release alone moves nothing; this second gives the push time to show as a shift of more
  // than 2 cm.
  Run(1);
  EXPECT_GT(crate.transform().position().z, 12.02f) << "moved by the car";
}

TEST_F(PropTest, APropWithoutARigidBodyIsLeftAlone) {
  GameObject* o = Make("Rock", {0, 0.5f, 12});
  o->AddComponent<BoxCollider>();
  // With no Rigidbody to release, the controller must cope with the hit and leave the rock
  // standing as a fixed collider.
  o->AddComponent<StaticObjectController>();
  Body(*car).setVelocity({0, 0, 12});
  Run(2);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {0, 0.5f, 12}), 1e-3f);
}

}  // namespace
