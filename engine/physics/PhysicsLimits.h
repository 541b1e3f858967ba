#pragma once
#include "engine/object/FieldTraits.h"

namespace ca {

// The settings the simulation can hold; beyond them a body's pose soon turns
// to NaN, so a scene asking for more fails to load instead.
inline constexpr Limits kMass{0.0f, 1e6f, true};         // kilograms; the heaviest car is 1650
inline constexpr Limits kRadius{0.0f, 100.0f, true};     // a wheel's, in metres
inline constexpr Limits kColliderSize{0.0f, 1e5f};       // metres; the ground is 4000 across
inline constexpr Limits kColliderCenter{-1e5f, 1e5f};    // metres from the object

}  // namespace ca
