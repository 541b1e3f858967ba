#pragma once
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"

namespace ca {

// The line the autopilot drives: where the car started, then every guide
// target it has been given, in order. Normally the car drives the last leg,
// from the last target passed to the current one; after the car has been
// put back on the start line it drives the passed targets again first,
// since a straight line to a target far along the course would cut across it.
class AutopilotRoute {
 public:
  struct Leg {
    Vector3 from, to;
    std::optional<Vector3> next;  // where the course goes after `to`, when known
  };

  // A new route from `start`.
  void Begin(Vector3 start);
  // The guide target moved on to `goal`, where the course runs along
  // `heading` (when known); `after` is the target beyond it. When the way in
  // comes at an angle to that heading (the line from a gate before a bend
  // to the gate after it), the route first passes a point short of the goal
  // on the course's line through it.
  void SetGoal(Vector3 goal, std::optional<Vector3> heading, std::optional<Vector3> after);
  // The car was moved to `position` away from the course: replay from the start.
  void Replay(Vector3 position);
  bool empty() const { return points_.size() < 2; }
  // Points are still ahead before the goal's own leg: a replay, or an entry point.
  bool catchingUp() const { return leg_ + 2 < points_.size(); }

  // Moves past the legs a car at `position` has finished and gives the leg it drives now.
  Leg Current(Vector3 position);
  // The point `lookAhead` metres on along the route from the point of
  // `leg` nearest to `position` (flat, heights ignored).
  static Vector3 AimPoint(const Leg& leg, Vector3 position, float lookAhead);
  // How far along `leg` the point nearest to `position` lies, 0 at `from`, 1 at `to`.
  static float Progress(const Leg& leg, Vector3 position);

  static constexpr float ReachRadius = 10.0f;    // metres: a point this near counts as passed
  static constexpr float EntryDistance = 25.0f;  // metres at most of straight approach to a bending goal

 private:
  std::vector<Vector3> points_;
  std::optional<Vector3> after_;
  size_t leg_ = 0;  // driving from points_[leg_] to points_[leg_ + 1]
};

}  // namespace ca
