#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "vehicles/AutopilotRoute.h"

namespace ca {

class CarController;
class Component;

// What the autopilot sees of the moving obstacles near its line: each
// hazard that swings or punches into the car's lane, when it last came in and how long after the time before. From that
// it decides, short of each such part, whether the car gets past before the
// part comes in again, or waits until it will. A part whose farthest reach
// (a punch's goal) stays out of the lane is no danger and is not watched.
class HazardWatch {
 public:
  static constexpr float LaneHalfWidth = 1.6f;  // metres either side of the line a car needs
  static constexpr float WatchRange = 90;       // metres: parts this near are watched
  static constexpr float QuietSeconds = 12;     // watched this long without coming in: harmless
  static constexpr float MaxWait = 15;          // seconds held before it goes anyway

  // The fastest the car may go now (km/h), at most `want`, for the parts ahead along `leg`.
  float Limit(const CarController& car, const AutopilotRoute::Leg& leg, float want, float braking);
  void Reset() { parts_.clear(); }

 private:
  struct Part {
    Ref<Component> hit;  // a component that is a Hazard
    float watchedSince = 0;
    float lastEntry = -1, period = 0;
    bool inLane = false;
    bool committed = false;  // the car goes past it now, whatever it does
    float heldFor = 0;
  };
  void refresh(Vector3 car);
  float refreshedAt_ = -1e9f;
  std::vector<Part> parts_;
};

}  // namespace ca
