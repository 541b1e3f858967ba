#pragma once
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"

namespace ca {

class GameObject;

// A moving part of the course that hurts the car it touches (the track's
// obstacles implement it). What the autopilot can see of it: the object that
// moves and, when the scene says so, the point it reaches at the far end of
// its move.
class Hazard {
 public:
  virtual ~Hazard();
  virtual GameObject& hazardObject() = 0;
  virtual std::optional<Vector3> farthestReach() const { return std::nullopt; }

  // The hazards whose objects are active in the scene: those a search of the
  // scene finds, in another order, without the search.
  static std::vector<Hazard*> InTheScene();

 protected:
  // Every hazard is listed while it exists, its object active or not.
  Hazard();
  Hazard(const Hazard&);
  Hazard& operator=(const Hazard&) { return *this; }
};

}  // namespace ca
