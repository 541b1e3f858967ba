#pragma once
#include <optional>

#include "drive/Driver.h"
#include "drive/WaypointsContainer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "vehicles/AutopilotRoute.h"
#include "vehicles/HazardWatch.h"

namespace ca {

class CarController;

// Drives the player's car for automated runs (`--autopilot`, the level
// validator): follows the line from the last guide target passed to the
// current one, slows for bends and steep descents, backs out when stuck,
// resets a car that lies on its roof, waits short of a swinging or punching
// obstacle until it can pass, and takes offered time bonuses. While
// engaged it stands in as the player's driver; its input passes through the
// player's controls as the keyboard's does, and the start countdown holds it
// back the same way.
class Autopilot : public Behaviour, public Driver {
  CA_COMPONENT(Autopilot)
 public:
  // Whether autopilots drive at all; the command line switches it on.
  static inline bool engaged = false;

  float cruiseSpeed = 95;     // km/h on a straight (capped by the car's own top speed)
  float cornerSpeed = 42;     // km/h through a right-angle bend
  float descentSpeed = 70;    // km/h with the nose down a steep ramp
  float braking = 6;          // m/s², the deceleration it plans bends with
  float lookAhead = 9;        // metres ahead along the line it steers for
  float steerGain = 1.0f / 22;  // steering per degree of heading error
  bool takeTimeBonus = true;  // accepts the add-time prompt when it shows
  Ref<WaypointsContainer> freeModeTour;  // the loop it drives when there is no guide target

  CarInput Drive(CarController& car) override;
  bool Drives() const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CarController* playerCar() const;
  CarInput decide();
  CarInput follow(CarController& car);
  // The guide target, and the target of the checkpoint after it.
  std::optional<Vector3> guideTarget(std::optional<Vector3>& after);
  CarInput driveAlong(CarController& car, const AutopilotRoute::Leg& leg);
  // Backs out of a standstill, or resets a car on its roof; may replace `in`.
  void recover(CarController& car, CarInput& in);

  AutopilotRoute route_;
  HazardWatch hazards_;
  Ref<GameObject> car_;        // the car the route belongs to
  Ref<GameObject> goal_;       // the guide target last seen
  size_t tourIndex_ = 0;
  float stuckTime_ = 0;        // seconds at a crawl while asking for speed
  float reverseTime_ = 0;      // seconds left of backing out
  float upsetTime_ = 0;        // seconds on its side or roof
  int stuckTries_ = 0;         // back-outs since the last target reached
  double decidedAt_ = -1;      // the fixed time of the step `decided_` is for
  CarInput decided_;
};

}  // namespace ca
