#pragma once
#include <vector>

#include "tools/levelgen/Nodes.h"

namespace levelgen {

// Where a course lies, for what dresses it: the road strips as laid, the
// centre line, its extent on the ground and a seed of its own.
struct CourseShape {
  struct Strip {
    Vec3 mid;
    double heading, length, width;
  };
  std::vector<Strip> road;
  std::vector<Vec3> line;  // points along the centre line, ramps included, a few metres apart
  Vec3 min, max;
  double roadWidth = 12;
  bool freeArea = false;
  double arenaHalf = 0;  // the free area's wall, half its side
  unsigned seed = 1;

  // Metres from `p` to the nearest point of the centre line, on the ground.
  double distanceToLine(Vec3 p) const;
};

// A repeatable random sequence from a seed.
class Dice {
 public:
  explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1013904223u) {}
  // Uniform in [lo, hi).
  double between(double lo, double hi);
  int below(int n) { return static_cast<int>(between(0, n)); }

 private:
  unsigned state_;
};

// The course's kerbs and verges: group "Dressing".
void DressRoad(Json& course, const CourseShape& shape);
// Trees, rocks, stands and billboards beside the course, from seeded rules: group "Scenery".
void PlaceScenery(Json& course, const CourseShape& shape);
// The ground round the course, flat along it and hilly beyond: object "Terrain".
void AddTerrain(Json& course, const CourseShape& shape);
// Sets "isStatic" on every mesh renderer of plain geometry under `node`:
// objects without behaviours (colliders aside), so nothing that moves or
// changes its look is merged.
void MarkStatic(Json& node);

}  // namespace levelgen
