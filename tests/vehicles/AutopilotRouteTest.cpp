// The autopilot's line: where it aims along a leg, round the goal, and how it
// replays the passed targets after the car was put back on the start line.
#include <gtest/gtest.h>

#include "vehicles/AutopilotRoute.h"

namespace {

using ca::AutopilotRoute;
using ca::Vector3;

void ExpectFlatNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST(AutopilotRoute, AimsAheadOnTheLineAndBendsHalfwayTowardsTheCourseBeyondTheGoal) {
  AutopilotRoute::Leg leg{{0, 0, 0}, {0, 0, 100}, Vector3{50, 0, 100}};
  struct Case {
    Vector3 car;
    float lookAhead;
    Vector3 aim;
  };
  const Case cases[] = {
      {{0, 0, 0}, 10, {0, 0, 10}},      // on the line
      {{6, 0, 40}, 10, {0, 0, 50}},     // off to the side: back to the line, ahead
      {{0, 0, -20}, 10, {0, 0, 10}},    // behind the start: from the start
      {{0, 0, 95}, 10, {2.5f, 0, 100}}, // 5 m past the goal, bent by half of it
      {{0, 0, 100}, 200, {50, 0, 100}}, // never beyond the next point
  };
  for (const Case& c : cases) ExpectFlatNear(AutopilotRoute::AimPoint(leg, c.car, c.lookAhead), c.aim);
  // Without a known next point it carries on straight.
  leg.next.reset();
  ExpectFlatNear(AutopilotRoute::AimPoint(leg, {0, 0, 95}, 10), {0, 0, 105});
}

TEST(AutopilotRoute, DrivesTheLastLegFromThePassedTargetToTheNewGoal) {
  AutopilotRoute route;
  route.Begin({0, 0, 0});
  EXPECT_TRUE(route.empty());
  route.SetGoal({0, 0, 40}, Vector3{0, 0, 1}, Vector3{0, 0, 90});  // the course goes straight on
  AutopilotRoute::Leg leg = route.Current({0, 0, 5});
  ExpectFlatNear(leg.from, {0, 0, 0});
  ExpectFlatNear(leg.to, {0, 0, 40});
  ASSERT_TRUE(leg.next);
  ExpectFlatNear(*leg.next, {0, 0, 90});

  route.SetGoal({0, 0, 90}, Vector3{0, 0, 1}, std::nullopt);
  leg = route.Current({0, 0, 42});
  ExpectFlatNear(leg.from, {0, 0, 40});
  ExpectFlatNear(leg.to, {0, 0, 90});
  EXPECT_FALSE(leg.next);
  EXPECT_FALSE(route.catchingUp());
}

TEST(AutopilotRoute, ComesIntoAGoalAtTheEndOfABendAlongTheCourse) {
  AutopilotRoute route;
  route.Begin({0, 0, 0});
  // The gate after a right-hand bend: the line in cuts the corner, the
  // course runs along +x through the gate. The route first passes a point
  // 40 % of the way in (at most 25 m) short of the gate on the course's line.
  route.SetGoal({40, 0, 40}, Vector3{1, 0, 0}, Vector3{140, 0, 40});
  EXPECT_TRUE(route.catchingUp());
  AutopilotRoute::Leg leg = route.Current({0, 0, 5});
  ExpectFlatNear(leg.to, {17.373f, 0, 40});
  ASSERT_TRUE(leg.next);
  ExpectFlatNear(*leg.next, {40, 0, 40});
  leg = route.Current({16, 0, 38});
  ExpectFlatNear(leg.to, {40, 0, 40});
  ExpectFlatNear(*leg.next, {140, 0, 40});
  EXPECT_FALSE(route.catchingUp());
  // The gate before a bend is met along the course: no extra point, even
  // though the course beyond it turns.
  route.SetGoal({140, 0, 40}, Vector3{1, 0, 0}, Vector3{170, 0, 70});
  EXPECT_FALSE(route.catchingUp());
  // A long way in gets the longest approach.
  route.SetGoal({300, 0, 140}, Vector3{0, 0, 1}, std::nullopt);
  ExpectFlatNear(route.Current({141, 0, 40}).to, {300, 0, 115});
}

TEST(AutopilotRoute, AfterAResetItDrivesThePassedTargetsAgainInOrder) {
  AutopilotRoute route;
  route.Begin({0, 0, 0});
  route.SetGoal({0, 0, 50}, std::nullopt, std::nullopt);
  route.SetGoal({50, 0, 50}, std::nullopt, std::nullopt);
  route.SetGoal({50, 0, 100}, std::nullopt, std::nullopt);  // the goal now, far along a bent course

  route.Replay({3, 0, 0});  // back on the start line
  EXPECT_TRUE(route.catchingUp());
  AutopilotRoute::Leg leg = route.Current({3, 0, 1});
  ExpectFlatNear(leg.from, {3, 0, 0});
  ExpectFlatNear(leg.to, {0, 0, 50});
  ASSERT_TRUE(leg.next);
  ExpectFlatNear(*leg.next, {50, 0, 50});

  // Near the first passed target it moves on; a new goal meanwhile does not skip the replay.
  leg = route.Current({0, 0, 45});
  ExpectFlatNear(leg.to, {50, 0, 50});
  route.SetGoal({100, 0, 100}, std::nullopt, std::nullopt);
  leg = route.Current({20, 0, 50});
  ExpectFlatNear(leg.to, {50, 0, 50});
  // Past a point's line counts as passing it too.
  leg = route.Current({52, 0, 60});
  ExpectFlatNear(leg.from, {50, 0, 50});
  ExpectFlatNear(leg.to, {50, 0, 100});
  leg = route.Current({50, 0, 95});
  ExpectFlatNear(leg.to, {100, 0, 100});
  EXPECT_FALSE(route.catchingUp());
}

}  // namespace
