// A broken car's wreck and its loose parts come to rest and sleep as any body
// does; a hit or the ground going wakes them; a car that drives (a live one,
// or a wreck once repaired) is kept awake.
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "DriveFixture.h"
#include "drive/CarDestruction.h"
#include "drive/LoosePart.h"
#include "drive/WheelModel.h"
#include "engine/object/Ref.h"

using namespace ca;

namespace {

// LifecycleTest notes that a frame of 0.02 s holds one fixed step, so counts of steps turn into
// seconds at 50 to one.
constexpr float kStep = 0.02f;

// Four panels on the car's roof that break off.
CarDestruction* Breakable(CarController& car) {
  auto* d = car.gameObject().AddComponent<CarDestruction>();
  for (int i = 0; i < 4; ++i) {
    auto* panel = GameObject::Create("Panel");
    panel->transform().SetParent(&car.transform(), false);
    // The index spreads the panels over the four corners: i = 0 gives (-0.6, 1.3, 1), i = 1 (0.6,
    // 1.3, 1), i = 2 (-0.6, 1.3, -1) and i = 3 (0.6, 1.3, -1). With a size of 0.6 by 0.9 they
    // leave gaps between them, so no panel starts inside another.
    panel->transform().setLocalPosition({i % 2 ? 0.6f : -0.6f, 1.3f, i < 2 ? 1.0f : -1.0f});
    panel->AddComponent<BoxCollider>()->setSize({0.6f, 0.15f, 0.9f});
    d->parts.emplace_back(panel);
  }
  return d;
}

// Without the flag for inactive ones, FindObjectsOfType counts only parts on active objects.
size_t LooseParts() { return GameObject::FindObjectsOfType<LoosePart>().size(); }

// 150 steps of 0.02 s are 3 s of driving before the break-up.
constexpr int kBreakAt = 150;  // steps: the car is at speed in a turn

struct WreckRun {
  // Seven floats a step, position x, y, z and then rotation x, y, z, w, so step n after the
  // break-up starts at index 7 * n.
  std::vector<float> poses;  // the wreck's, every step from the break-up
  int firstAsleep = -1;      // steps after the break-up
};

// A car turning at speed breaks apart and is left to itself for 25 s;
// `keepAwake` keeps the wreck awake, as a car that drives is.
WreckRun BreakUpAtSpeed(bool keepAwake) {
  // Each run builds its own engine, floor and car, so that two runs differ in nothing but
  // `keepAwake` and their poses can be compared bit for bit.
  Engine engine;
  VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Racing);
  auto* floor = GameObject::Create("Floor");
  // A box one unit thick, centred half a unit down, puts the floor's top at y = 0.
  floor->transform().setLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
  CarController* car = BuildTestCar("Car", {}, 0, Vector3{0, 0.45f, 0});
  CarDestruction* d = Breakable(*car);
  car->input = CarInput{.throttle = 1, .steer = 0.5f};
  WreckRun run;
  for (int step = 0; step < kBreakAt + 1250; ++step) {
    // The break comes before the step is run, so the first recorded pose is already one step into
    // the wreck's slide. The input is cleared at the same moment, or the throttle and steering
    // would stay set.
    if (step == kBreakAt) {
      d->BreakApart();
      car->input = CarInput{};
      if (keepAwake) car->rigid()->SetSleepsOnWheels(false);
    }
    engine.runFrame(kStep);
    if (step < kBreakAt) continue;
    Vector3 p = car->transform().position();
    Quaternion q = car->transform().rotation();
    run.poses.insert(run.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    // Only the first step found asleep is kept, and the loop goes on to its end regardless, so
    // both runs record 1250 poses.
    if (run.firstAsleep < 0 && car->rigid()->IsSleeping()) run.firstAsleep = step - kBreakAt;
  }
  return run;
}

TEST(Wreck, SlidesBitForBitAsItWouldKeptAwakeAndSleepsWhereThatOneStops) {
  WreckRun sleeps = BreakUpAtSpeed(false);
  WreckRun awake = BreakUpAtSpeed(true);
  ASSERT_EQ(sleeps.poses.size(), awake.poses.size());
  // This has to stop the test on failure: -1 cast to size_t below would make a huge length for the
  // memcmp.
  ASSERT_GE(sleeps.firstAsleep, 0) << "the wreck comes to rest and sleeps";
  EXPECT_EQ(awake.firstAsleep, -1) << "a car that drives is never asleep";
  // 2 / 0.02 is 100 steps.
  EXPECT_GT(sleeps.firstAsleep, 2 / kStep) << "not before it has lain still for two seconds";
  // The floats of the steps before the one first seen asleep: falling asleep at step 400 compares
  // 400 * 7 = 2800 floats.
  size_t moving = static_cast<size_t>(sleeps.firstAsleep) * 7;
  // memcmp allows no tolerance and even tells 0 from -0, so a wreck that may sleep has to be
  // simulated exactly like one that may not, up to the moment it does.
  EXPECT_EQ(std::memcmp(sleeps.poses.data(), awake.poses.data(), moving * sizeof(float)), 0)
      << "every step the same until it sleeps";
  const float* rest = &sleeps.poses[sleeps.poses.size() - 7];
  const float* end = &awake.poses[awake.poses.size() - 7];
  // Height is left out, so a drop onto the floor does not count as sliding.
  Vector3 slid{rest[0] - sleeps.poses[0], 0, rest[2] - sleeps.poses[2]};
  EXPECT_GT(slid.magnitude(), 3.0f) << "it slid a way before it stopped";
  // All the one kept awake does from then on is creep, as a body held awake
  // at rest does: under a centimetre a second.
  float after = static_cast<float>(sleeps.poses.size() / 7 - static_cast<size_t>(sleeps.firstAsleep)) * kStep;
  // The drift is divided by the time since the sleep. Asleep from step 400, 850 steps or 17 s
  // remain, which allows 0.17 units on each axis. The last step that can be seen asleep is 1249,
  // so the divisor never falls to zero.
  for (int i = 0; i < 3; ++i) EXPECT_LT(std::fabs(rest[i] - end[i]) / after, 0.01f) << "at rest where the one kept awake stopped";
  float dot = 0;
  for (int i = 3; i < 7; ++i) dot += rest[i] * end[i];
  // A quaternion and its negative are the same rotation, hence fabs. A dot product of 0.99999 is a
  // turn of about half a degree.
  EXPECT_GT(std::fabs(dot), 0.99999f) << "and turned the same way";
}

class WreckTest : public DriveTest {
 protected:
  bool asleep(CarController& car) { return car.rigid()->IsSleeping(); }
};

TEST_F(WreckTest, SleepsWithItsPartsWakesWhenHitAndDrivesAwakeOnceRepaired) {
  CarController* car = MakeCar("Car");
  CarDestruction* d = Breakable(*car);
  Simulate(4);
  EXPECT_FALSE(asleep(*car)) << "a car standing still is kept awake";

  d->BreakApart();
  // The result is read as the seconds that passed; reaching the limit counts as the condition
  // never having come true.
  ASSERT_LT(SimulateUntil(15, [&] { return asleep(*car); }), 15.0f) << "the wreck sleeps";
  // The limits follow debrisRestSeconds, so the test still holds when that is tuned. A wait that
  // ran out would pass this check too, which is why the count is checked again right after.
  EXPECT_GT(SimulateUntil(d->debrisRestSeconds + 3, [] { return LooseParts() == 0; }), d->debrisRestSeconds - 1)
      << "the parts stay a while";
  EXPECT_EQ(LooseParts(), 0u) << "then leave, the ones on the wreck too";
  EXPECT_TRUE(asleep(*car)) << "their going does not wake it";

  Vector3 lay = car->transform().position();
  auto* crate = GameObject::Create("Crate");
  // Placed relative to where the wreck came to rest, since the break-up may have moved it.
  crate->transform().setLocalPosition(lay + Vector3{0.5f, 4, 0.8f});
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>()->setMass(400);
  EXPECT_LT(SimulateUntil(2, [&] { return !asleep(*car); }), 2.0f) << "a crate falling on it wakes it";
  EXPECT_LT(SimulateUntil(15, [&] { return asleep(*car); }), 15.0f) << "and it rests again";

  car->Repair();
  car->input = CarInput{};
  Simulate(0.1f);
  EXPECT_FALSE(asleep(*car));
  // Four seconds is longer than the two a wreck has to lie still before it sleeps, so a repaired
  // car that was still allowed to sleep would have the time to do it here.
  Simulate(4);
  EXPECT_FALSE(asleep(*car)) << "a repaired car is kept awake again";
  car->input.throttle = 1;
  Simulate(2);
  EXPECT_GT(car->speed, 15.0f) << "and drives";
}

TEST_F(WreckTest, AWheelThatBreaksOffFliesOnItsOwnAndTheWreckComesDownWithoutIt) {
  CarController* car = MakeCar("Car");
  // The wheels beside the body, as the game's cars have them.
  car->transform().Find("Body")->gameObject().GetComponent<BoxCollider>()->setSize({1.3f, 0.7f, 4.2f});
  auto* d = car->gameObject().AddComponent<CarDestruction>();
  std::vector<WheelCollider*> wheels;
  for (const char* name : {"FL", "FR", "RL", "RR"}) {
    WheelModel* model = AddWheelModel(*car, name);
    // The colliders are kept as plain pointers and read again after the break-up and the repair,
    // so both must leave these same objects in place and only switch them off and on.
    wheels.push_back(model->wheel.get());
    d->parts.emplace_back(&model->gameObject());
  }
  Simulate(1);
  float standing = car->transform().position().y;
  d->BreakApart();
  // Held by Ref because the repair is expected to destroy the loose wheel; the Ref then reads
  // null, as checked at the end.
  Ref<GameObject> loose(GameObject::Find("FLModel (loose)"));
  ASSERT_TRUE(loose);
  Simulate(0.5f);
  // The mount is worked out from the wreck's present pose, so the distance measures the wheel
  // leaving the car and not the car's own movement.
  Vector3 mount = car->transform().TransformPoint(wheels[0]->transform().localPosition());
  EXPECT_GT(Vector3::Distance(loose->transform().position(), mount), 0.5f) << "the wheel flew off";
  for (WheelCollider* w : wheels) EXPECT_FALSE(w->enabled()) << "and its wheel holds the wreck up no more";
  EXPECT_LT(car->transform().position().y, standing - 0.2f) << "the wreck lies on its body";
  EXPECT_LT(SimulateUntil(15, [&] { return asleep(*car); }), 15.0f) << "and comes to rest";

  car->Repair();
  Simulate(0.1f);
  for (WheelCollider* w : wheels) EXPECT_TRUE(w->enabled());
  EXPECT_FALSE(loose);
  car->input.throttle = 1;
  Simulate(2);
  EXPECT_GT(car->speed, 15.0f) << "repaired, it drives on its wheels again";
}

// What the wreck's wheels stood on goes or moves while it sleeps.
struct GroundCase {
  const char* what;
  bool kinematic;
  // Called once to wake the wreck, and for the kinematic platform once more on each of the
  // following steps.
  std::function<void(GameObject&)> change;
};

TEST_F(WreckTest, WakesWhenTheGroundUnderItsWheelsGoesOrMoves) {
  const GroundCase cases[] = {
      {"destroyed", false, [](GameObject& g) { GameObject::Destroy(&g); }},
      {"switched off", false, [](GameObject& g) { g.SetActive(false); }},
      {"a kinematic platform lowered", true, [](GameObject& g) { g.transform().setLocalPosition(g.transform().localPosition() - Vector3{0, 0.02f, 0}); }},
  };
  float x = 0;
  for (const GroundCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Destroyed objects stay until the frame ends, so the next platform and car are made while the
    // last ones still exist. Twenty units between platforms six wide keeps the cases apart.
    x += 20;
    Ref<GameObject> platform(GameObject::Create("Platform"));
    platform->transform().setLocalPosition({x, 0.5f, 0});
    platform->AddComponent<BoxCollider>()->setSize({6, 1, 8});
    if (c.kinematic) platform->AddComponent<Rigidbody>()->setIsKinematic(true);
    CarController* car = MakeCar("Car", {x, 1, 0});
    // The parts list is empty here: the car becomes a wreck with nothing to throw off.
    car->gameObject().AddComponent<CarDestruction>()->BreakApart();
    ASSERT_LT(SimulateUntil(15, [&] { return asleep(*car); }), 15.0f);
    float y = car->transform().position().y;
    c.change(*platform);
    Simulate(0.1f);
    EXPECT_FALSE(asleep(*car)) << "woken";
    // The kinematic test in the loop condition keeps the other cases out, where the platform may
    // be gone and must not be dereferenced. With the first call the platform sinks 26 * 0.02 =
    // 0.52, enough for the 0.4 expected below.
    for (int i = 0; i < 25 && c.kinematic; ++i) {
      c.change(*platform);
      Simulate(kStep);
    }
    Simulate(1);
    EXPECT_LT(car->transform().position().y, y - 0.4f) << "and down with its ground";
    GameObject::Destroy(&car->gameObject());
    // The Ref is already null in the destroyed case; a platform that was switched off or lowered
    // still has to be removed.
    if (platform) GameObject::Destroy(platform.get());
  }
}

}  // namespace
