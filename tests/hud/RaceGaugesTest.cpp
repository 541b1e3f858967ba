// How far round the lap a car is, for the race readouts.
#include <gtest/gtest.h>

#include "hud/RaceGauges.h"

using namespace ca;

namespace {

TEST(RaceGauges, TheLapFractionRunsFromTheLapLineRoundToItAgain) {
  // A 40 by 20 rectangle driven anticlockwise from the origin: 120 m round.
  const std::vector<Vector3> path = {{0, 0, 0}, {40, 0, 0}, {40, 0, 20}, {0, 0, 20}};
  const Vector3 line{10, 0, 0};
  const struct {
    Vector3 at;
    float fraction;
  } cases[] = {
      {{10, 0, 0}, 0},             // on the line
      {{22, 0, 1}, 12.0f / 120},   // just past it, a little off the path
      {{40, 0, 10}, 40.0f / 120},  // half way up the far side
      {{0, 0, 10}, 100.0f / 120},  // coming back down the near side
      {{5, 0, -2}, 115.0f / 120},  // just before the line
  };
  for (const auto& c : cases) EXPECT_NEAR(RaceGauges::LapFraction(path, line, c.at), c.fraction, 1e-4f) << c.at.x << ", " << c.at.z;
  EXPECT_EQ(RaceGauges::LapFraction({}, line, {3, 0, 3}), 0) << "no path, no fraction";
  EXPECT_EQ(RaceGauges::LapFraction({{1, 0, 1}}, line, {3, 0, 3}), 0);
  EXPECT_LT(RaceGauges::LapFraction(path, {0, 0, 0}, {0, 0, 0.0001f}), 1.0f) << "below 1, or a car at the line would count a lap";
}

}  // namespace
