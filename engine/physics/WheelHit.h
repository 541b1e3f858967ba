#pragma once
#include "engine/math/Vector3.h"

namespace ca {

class Collider;

// Where a wheel touches the ground in the last physics step.
struct WheelHit {
  Vector3 point;             // world contact point
  Vector3 normal;            // ground normal
  Vector3 forwardDir;        // rolling direction along the ground
  Vector3 sidewaysDir;       // the axle along the ground
  float forwardSlip = 0;     // |wheel surface speed - ground speed| / max(|ground speed|, 3 m/s)
  float sidewaysSlip = 0;    // |sideways sliding speed| / max(|rolling speed|, 3 m/s)
  float force = 0;           // suspension load, newtons
  Collider* collider = nullptr;  // the collider touched, null if it has gone since
};

}  // namespace ca
