// How far round the lap a car is, for the race readouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/math/Mathf.h"
#include "hud/LapMeter.h"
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

// Every leg measured, in path order, the nearest first found: what the meter
// answers, to the bit, though it passes legs by.
float EveryLegFraction(const std::vector<Vector3>& path, Vector3 line, Vector3 at) {
  auto along = [&](Vector3 p) {
    float best = std::numeric_limits<float>::max(), bestAlong = 0, walked = 0;
    for (size_t i = 0; i < path.size(); ++i) {
      Vector3 from = path[i], leg = path[(i + 1) % path.size()] - from;
      float length = leg.magnitude();
      float t = length > 1e-4f ? std::clamp(Vector3::Dot(p - from, leg) / (length * length), 0.0f, 1.0f) : 0.0f;
      float dist = (from + leg * t - p).sqrMagnitude();
      if (dist < best) {
        best = dist;
        bestAlong = walked + t * length;
      }
      walked += length;
    }
    return std::pair{bestAlong, walked};
  };
  auto [atAlong, length] = along(at);
  float d = atAlong - along(line).first;
  if (d < 0) d += length;
  return std::min(d / length, std::nextafter(1.0f, 0.0f));
}

TEST(RaceGauges, TheLapMeterFindsTheNearestLegAsASearchOfEveryLegWouldWhereverItStarts) {
  // A rectangle (corners tie two legs), a path that comes back close beside
  // itself, one with a repeated point (a leg of no length), far from the origin,
  // and a ring of many legs, most of them out of reach of any one point.
  std::vector<std::vector<Vector3>> paths = {
      {{0, 0, 0}, {40, 0, 0}, {40, 0, 20}, {0, 0, 20}},
      {{0, 0, 0}, {100, 0, 0}, {100, 0, 3}, {10, 0, 3}, {10, 0, 60}, {-30, 0, 60}, {-30, 0, 30}},
      {{900, 5, 900}, {1000, 8, 900}, {1000, 8, 900}, {1000, 2, 1050}, {880, 0, 1000}},
      {},
  };
  for (int i = 0; i < 60; ++i) {
    float a = static_cast<float>(i) * 2 * Mathf::PI / 60;
    paths.back().push_back({120 * std::cos(a), 3 * std::sin(3 * a), 80 * std::sin(a)});
  }
  std::mt19937 random(19);
  for (const auto& path : paths) {
    Vector3 line = path[0] + (path[1] - path[0]) * 0.3f;
    LapMeter meter(path, line);
    std::vector<Vector3> points;
    for (size_t i = 0; i < path.size(); ++i) {
      Vector3 next = path[(i + 1) % path.size()];
      points.push_back(path[i]);
      points.push_back((path[i] + next) * 0.5f);
    }
    std::uniform_real_distribution<float> spread(-60, 160);
    for (int i = 0; i < 400; ++i) points.push_back(path[0] + Vector3{spread(random), spread(random) / 20, spread(random)});
    points.push_back({1e5f, 0, -1e5f});
    int hint = -1, count = static_cast<int>(path.size());
    for (Vector3 at : points) {
      float expected = EveryLegFraction(path, line, at);
      SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y << ", " << at.z);
      EXPECT_EQ(meter.fraction(at), expected);
      for (int start : {-1, 0, count - 1, hint, count + 3}) {
        int near = start;
        EXPECT_EQ(meter.fraction(at, &near), expected) << "from leg " << start;
        EXPECT_GE(near, 0);
        EXPECT_LT(near, count);
      }
      hint = static_cast<int>(random() % path.size());
    }
  }
}

}  // namespace
