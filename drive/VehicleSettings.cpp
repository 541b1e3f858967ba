/*
 * Holds the fixed handling presets and picks one by number, and turns the player's control choice
 * into the two steering flags. The presets are compile-time constants that name only some values;
 * the rest keep the defaults of Handling. Only the custom handling can be edited while the program
 * runs.
 */
#include "drive/VehicleSettings.h"

#include "engine/base/Log.h"

namespace ca {
namespace {

// Honest: the tyres and nothing else.
constexpr Handling kSimulator{};

// Grips hard, settles fast, steers less at speed.
constexpr Handling kRacing{.frontGrip = 1.35f, .rearGrip = 1.45f, .frontSlide = 0.95f, .rearSlide = 0.95f,
                           .handbrakeRearGrip = 0.4f, .steerLimitAtTopSpeed = 0.45f, .steerSpeed = 220,
                           .counterSteer = 0.1f, .yawDamping = 1.5f, .downforce = 3.0f, .tractionControl = 0.6f,
                           .antiLockBrakes = true, .rollStiffness = 0.6f, .torque = 1.1f};

// Between the two: some grip and help, a lively rear.
constexpr Handling kSemiArcade{.frontGrip = 1.2f, .rearGrip = 1.2f, .frontSlide = 0.9f, .rearSlide = 0.9f,
                               .handbrakeRearGrip = 0.3f, .steerLimitAtTopSpeed = 0.6f, .steerSpeed = 220,
                               .counterSteer = 0.3f, .yawDamping = 0.8f, .downforce = 1.5f, .tractionControl = 0.4f,
                               .antiLockBrakes = true, .rollStiffness = 0.5f, .torque = 1.1f};

// The rear lets go early and slides long; the front counter-steers for you.
constexpr Handling kDrift{.frontGrip = 1.25f, .rearGrip = 0.95f, .frontSlide = 0.95f, .rearSlide = 0.75f,
                          .handbrakeRearGrip = 0.3f, .steerLimitAtTopSpeed = 0.7f, .steerSpeed = 260,
                          .counterSteer = 0.8f, .yawDamping = 0.3f, .maxSlipAngle = 35, .downforce = 0.5f, .tractionControl = 0.5f,
                          .rollStiffness = 0.5f, .torque = 1.15f};

// Forgives: grips, stays upright, steers in the air and rights itself.
constexpr Handling kFun{.frontGrip = 1.3f, .rearGrip = 1.35f, .frontSlide = 0.95f, .rearSlide = 0.95f,
                        .handbrakeRearGrip = 0.4f, .steerLimitAtTopSpeed = 0.7f, .steerSpeed = 260,
                        .counterSteer = 0.2f, .yawDamping = 2.0f, .maxSlipAngle = 25, .downforce = 1.0f,
                        .tractionControl = 0.5f,
                        .antiLockBrakes = true, .rollStiffness = 0.85f, .torque = 1.25f, .airControl = true,
                        .selfRighting = true};

}  // namespace

// A copy, so edits to it leave the semi-arcade preset as it is.
Handling VehicleSettings::custom = kSemiArcade;

void VehicleSettings::SetControlChoice(int choice) {
  // A bad number changes nothing: the flags stay as they were.
  if (choice < 0 || choice > 2) {
    Log::Warning("VehicleSettings: control choice " + std::to_string(choice) + " is not 0, 1 or 2; ignored");
    return;
  }
  // Setting both flags each time clears what an earlier choice left on.
  useTilt = choice == 1;
  useSteeringWheel = choice == 2;
}

// Returns a reference to an object that lives as long as the program, so nothing is copied; for
// Custom, a caller that keeps the reference sees later edits.
const Handling& VehicleSettings::HandlingOf(int type) {
  // The cast is valid for any int, as the enum's underlying type is int; 7, say, matches no case
  // and falls out to the racing return.
  switch (static_cast<BehaviorType>(type)) {
    case BehaviorType::Simulator:
      return kSimulator;
    case BehaviorType::SemiArcade:
      return kSemiArcade;
    case BehaviorType::Drift:
      return kDrift;
    case BehaviorType::Fun:
      return kFun;
    case BehaviorType::Custom:
      return custom;
    case BehaviorType::Racing:
      break;
  }
  return kRacing;
}

}  // namespace ca
