#include "engine/input/Tilt.h"

#include <algorithm>

namespace ca {

Vector3 ScreenRightInSensorAxes(ScreenTurn turn) {
  switch (turn) {
    case ScreenTurn::Portrait: return {1, 0, 0};
    case ScreenTurn::LandscapeRightSideUp: return {0, -1, 0};  // the phone's top points left
    case ScreenTurn::LandscapeLeftSideUp: return {0, 1, 0};    // the phone's top points right
    case ScreenTurn::PortraitUpsideDown: return {-1, 0, 0};
  }
  return {1, 0, 0};
}

float TiltFromAcceleration(Vector3 reading, Vector3 screenRight) {
  constexpr float kGravity = 9.80665f;
  // Leaning right turns "up" towards the screen's left edge.
  return std::clamp(-Vector3::Dot(reading, screenRight) / kGravity, -1.0f, 1.0f);
}

}  // namespace ca
