#pragma once
#include "engine/math/Vector3.h"

namespace ca {

// How the screen is turned from a phone's portrait position; game
// controllers count as portrait (their sensor axes are the phone's).
enum class ScreenTurn { Portrait, LandscapeRightSideUp, LandscapeLeftSideUp, PortraitUpsideDown };

// The direction of the screen's right edge in the sensor's axes (x to the
// phone's right, y to its top, z out of its screen).
Vector3 ScreenRightInSensorAxes(ScreenTurn turn);

// The "Tilt" axis from an accelerometer reading in m/s²: how far the screen's
// right edge leans down, 0 when level, 1 at 90 degrees to the right, -1 to
// the left. A reading at rest points away from the ground.
float TiltFromAcceleration(Vector3 reading, Vector3 screenRight);

}  // namespace ca
