#pragma once
#include "drive/Handling.h"

namespace ca {

// Handling families, numbered as the game stores them.
enum class BehaviorType { Simulator = 0, Racing = 1, SemiArcade = 2, Drift = 3, Fun = 4, Custom = 5 };

// The vehicle settings of the whole program run: the behaviour type cars take
// when they apply their behaviour, and how the player steers on screen.
struct VehicleSettings {
  static inline int behaviorType = static_cast<int>(BehaviorType::Racing);
  static inline bool useTilt = false;           // tilt steering
  static inline bool useSteeringWheel = false;  // the on-screen steering wheel
  // The custom behaviour's handling; starts like semi-arcade.
  static Handling custom;

  // Control choice: 0 buttons (neither flag), 1 tilt only, 2 steering wheel only.
  static void SetControlChoice(int choice);
  // The handling of a behaviour type; an unknown type gives racing.
  static const Handling& HandlingOf(int type);
};

}  // namespace ca
