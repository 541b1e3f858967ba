// Computer drivers: following a waypoint loop, lap counter, brake zones.
#include <cmath>

#include "DriveFixture.h"
#include "drive/AiCarController.h"
#include "drive/BrakeZone.h"
#include "drive/WaypointsContainer.h"

using namespace ca;

namespace {

// Puts computer-driven cars on paths built inside each test and watches where they go and how
// fast. loop() builds a square path and opponent() hands a path to a fresh car, so a test only
// steps the simulation and reads the lap counters, the brake zone flag or the speed. The last test
// needs no car: it changes the transforms behind a path and checks that its points follow.
class Ai : public DriveTest {
 protected:
  // A square loop of four waypoints, 80 m a side, driven clockwise.
  WaypointsContainer* loop() {
    // The points are only children here and the waypoints list stays empty; the brake zone test
    // fills the list instead. The container has to work from either.
    auto* path = GameObject::Create("Path")->AddComponent<WaypointsContainer>();
    for (Vector3 p : {Vector3{0, 0, 80}, Vector3{80, 0, 80}, Vector3{80, 0, 0}, Vector3{0, 0, 0}}) {
      auto* w = GameObject::Create("Point");
      w->transform().SetParent(&path->transform(), false);
      w->transform().setLocalPosition(p);
    }
    return path;
  }
  AiCarController* opponent(WaypointsContainer* path) {
    CarController* car = MakeCar("Opponent");
    car->AIController = true;
    auto* ai = car->gameObject().AddComponent<AiCarController>();
    ai->waypointsContainer = path;
    return ai;
  }
};

TEST_F(Ai, LapsAFourWaypointLoopStartingOnLapOne) {
  AiCarController* ai = opponent(loop());
  Simulate(0.1f);
  EXPECT_EQ(ai->currentLap, 1);
  float farthest = 0;
  // 3000 steps of 0.02 s make 60 s. Looking at the position after each step catches even a short
  // trip off the course.
  for (int i = 0; i < 60 * 50; ++i) {
    Simulate(0.02f);
    Vector3 p = ai->transform().position();
    // Distance outside the square: it keeps to the course.
    float out = std::max({-p.x, p.x - 80, -p.z, p.z - 80, 0.0f});
    // At (90, 0, 40) the terms are -90, 10, -40, -40 and 0, so out is 10. Inside the square all
    // four are negative or zero and the 0 wins.
    farthest = std::max(farthest, out);
  }
  EXPECT_GE(ai->circuitsDriven, 3) << "a lap takes well under 20 s";
  EXPECT_LT(farthest, 25.0f);
  EXPECT_EQ(ai->currentLap, 1) << "only the course's lap line counts laps";
}

TEST_F(Ai, SlowsToTheBrakeZoneSpeedInsideOne) {
  auto* path = GameObject::Create("Path")->AddComponent<WaypointsContainer>();
  auto* far = GameObject::Create("Far");
  far->transform().setLocalPosition({0, 0, 1000});
  // One waypoint 1000 m ahead keeps the car driving straight for the whole test.
  path->waypoints.emplace_back(far);
  AiCarController* ai = opponent(path);
  auto* zone = GameObject::Create("Zone");
  zone->transform().setLocalPosition({0, 1, 200});
  // Centred on z = 200 and 150 m long, the zone runs from z = 125 to z = 275. The positions waited
  // for below come from these two edges.
  zone->AddComponent<BoxCollider>()->setSize({20, 4, 150});
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
  zone->AddComponent<BrakeZone>()->targetSpeed = 40;
  CarController& car = *ai->GetComponent<CarController>();
  SimulateUntil(30, [&] { return ai->transform().position().z > 125; });
  EXPECT_GT(car.speed, 70.0f) << "fast before the zone";
  EXPECT_TRUE(ai->inBrakeZone);
  // At 230 the car has had 105 m to slow down and is still 45 m short of the zone's end.
  SimulateUntil(30, [&] { return ai->transform().position().z > 230; });
  EXPECT_TRUE(ai->inBrakeZone);
  EXPECT_NEAR(car.speed, 40, 6);
  // 25 m past the zone's end, so the whole car is out of it.
  SimulateUntil(30, [&] { return ai->transform().position().z > 300; });
  EXPECT_FALSE(ai->inBrakeZone);
  Simulate(3);
  EXPECT_GT(car.speed, 60.0f) << "speeds up after it";

  ai->brakeZoneSpeed = 20;
  // The flag is set by hand far from the zone, so the limit must come from the flag and
  // brakeZoneSpeed alone.
  ai->inBrakeZone = true;  // as after its last lap
  Simulate(4);
  EXPECT_NEAR(car.speed, 20, 5);
}

TEST_F(Ai, SwitchedOffItsCarStandsStill) {
  AiCarController* ai = opponent(loop());
  ai->setEnabled(false);
  Simulate(3);
  EXPECT_LT(ai->GetComponent<CarController>()->speed, 1.0f);
}

}  // namespace

namespace {

// The path's points are kept between calls; whatever places them makes them new.
TEST_F(Ai, ThePathsPointsFollowEverythingThatPlacesThem) {
  WaypointsContainer* path = loop();
  auto* level = GameObject::Create("Level");
  path->transform().SetParent(&level->transform(), false);
  // This first read fills the kept points. Without it the checks below could not tell a refreshed
  // list from one built for the first time.
  EXPECT_EQ(path->points()[1], (Vector3{80, 0, 80}));
  level->transform().setLocalPosition({0, 5, 0});
  EXPECT_EQ(path->points()[1], (Vector3{80, 5, 80})) << "a parent moved";
  // The scale applies before the parent's offset: x is 80 * 2 = 160 and y is 0 * 1 + 5 = 5.
  path->transform().setLocalScale({2, 1, 2});
  EXPECT_EQ(path->points()[1], (Vector3{160, 5, 160})) << "the container scaled";
  path->transform().GetChild(1)->setLocalPosition({10, 0, 10});
  EXPECT_EQ(path->points()[1], (Vector3{20, 5, 20})) << "a point moved";
  path->transform().GetChild(0)->SetParent(nullptr);
  EXPECT_EQ(path->points().size(), 3u) << "a point left";

  // Listed points: each one's own parents count, and a destroyed one drops out.
  auto* listed = GameObject::Create("Listed")->AddComponent<WaypointsContainer>();
  auto* holder = GameObject::Create("Holder");
  auto* a = GameObject::Create("A");
  a->transform().SetParent(&holder->transform(), false);
  a->transform().setLocalPosition({1, 0, 0});
  auto* b = GameObject::Create("B");
  b->transform().setLocalPosition({2, 0, 0});
  listed->waypoints = {Ref<GameObject>(a), Ref<GameObject>(b)};
  EXPECT_EQ(listed->points()[0], (Vector3{1, 0, 0}));
  // Half a turn of the holder takes (1, 0, 0) to (-1, 0, 0), and the rotation leaves a rounding
  // error, hence the tolerance.
  holder->transform().setLocalRotation(Quaternion::Euler({0, 180, 0}));
  EXPECT_NEAR(listed->points()[0].x, -1, 1e-5f);
  GameObject::Destroy(a);
  Simulate(0.02f);
  // A fatal check, because the next line reads index 0, where the second point must have moved up.
  ASSERT_EQ(listed->points().size(), 1u);
  EXPECT_EQ(listed->points()[0], (Vector3{2, 0, 0}));
}

}  // namespace
