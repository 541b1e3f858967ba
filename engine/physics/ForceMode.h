#pragma once
#include "engine/object/FieldTraits.h"

namespace ca {

// How a force or torque given to a rigid body is read.
enum class ForceMode {
  Force,          // newtons, spread over one physics step; mass matters
  Acceleration,   // metres per second squared over one step; mass does not matter
  Impulse,        // newton seconds, at once; mass matters
  VelocityChange  // metres per second, at once; mass does not matter
};

}  // namespace ca

CA_ENUM_NAMES(ca::ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")
