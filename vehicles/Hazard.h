#pragma once
#include <optional>

#include "engine/math/Vector3.h"

namespace ca {

class GameObject;

// A moving part of the course that hurts the car it touches (the track's
// obstacles implement it). What the autopilot can see of it: the object that
// moves and, when the scene says so, the point it reaches at the far end of
// its move.
class Hazard {
 public:
  virtual ~Hazard() = default;
  virtual GameObject& hazardObject() = 0;
  virtual std::optional<Vector3> farthestReach() const { return std::nullopt; }
};

}  // namespace ca
