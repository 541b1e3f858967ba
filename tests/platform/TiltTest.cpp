// The "Tilt" axis from an accelerometer: which way is right on a turned
// screen, how far a lean reads, and that it stops at a full lean.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Tilt.h"

namespace {

using namespace ca;

constexpr float g = 9.80665f;

// The reading of a phone at rest leaning `degrees` to the screen's right,
// held upright in front of the player, for each way the screen is turned.
Vector3 Upright(ScreenTurn turn, float degrees) {
  float a = degrees * 3.14159265f / 180;
  Vector3 right = ScreenRightInSensorAxes(turn);
  Vector3 up = Vector3::Cross({0, 0, 1}, right);  // the screen's top edge
  // At rest the reading points away from the ground: up, turned left by the lean.
  return up * (g * std::cos(a)) + right * (-g * std::sin(a));
}

TEST(Tilt, ALeanToTheScreensRightReadsPositiveHoweverTheScreenIsTurned) {
  const struct {
    ScreenTurn turn;
    float degrees, tilt;
  } cases[] = {
      {ScreenTurn::Portrait, 0, 0},
      {ScreenTurn::Portrait, 30, 0.5f},
      {ScreenTurn::Portrait, -30, -0.5f},
      {ScreenTurn::LandscapeRightSideUp, 30, 0.5f},
      {ScreenTurn::LandscapeLeftSideUp, -30, -0.5f},
      {ScreenTurn::PortraitUpsideDown, 90, 1},
      {ScreenTurn::LandscapeLeftSideUp, -90, -1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(TiltFromAcceleration(Upright(c.turn, c.degrees), ScreenRightInSensorAxes(c.turn)), c.tilt, 1e-4)
        << static_cast<int>(c.turn) << " at " << c.degrees << " degrees";
}

TEST(Tilt, TheScreensRightEdgeInTheSensorsAxes) {
  // Landscape with the right side up: the phone's top points to the player's left.
  EXPECT_EQ(ScreenRightInSensorAxes(ScreenTurn::LandscapeRightSideUp).y, -1);
  EXPECT_EQ(ScreenRightInSensorAxes(ScreenTurn::LandscapeLeftSideUp).y, 1);
  EXPECT_EQ(ScreenRightInSensorAxes(ScreenTurn::Portrait).x, 1);
}

TEST(Tilt, AShakeBeyondGravityStopsAtAFullLean) {
  EXPECT_EQ(TiltFromAcceleration({-3 * g, 0, 0}, {1, 0, 0}), 1.0f);
  EXPECT_EQ(TiltFromAcceleration({3 * g, 0, 0}, {1, 0, 0}), -1.0f);
}

}  // namespace
