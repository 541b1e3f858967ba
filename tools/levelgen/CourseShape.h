#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/levelgen/Nodes.h"

namespace levelgen {

// Where a course lies, for what dresses it: the roads as laid, the centre
// line, its extent on the ground and a seed of its own.
struct CourseShape {
  // Each stretch of road laid without a break: points along its centre line
  // on the ground, as close as its bends need. One that ends where it starts
  // (a lap) goes on round.
  std::vector<std::vector<Vec3>> roads;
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

// The course's roads as one mesh that follows their centre lines: asphalt
// with its lines, kerbs and gravel verges, the texture laid along the road so
// the lines run on unbroken through the bends. Adds object "Surface" drawing
// mesh `meshName` to `roadGroup` and returns the mesh's file, or nothing for
// a course without roads.
std::string DressRoad(Json& roadGroup, const CourseShape& shape, const std::string& meshName);
// Where DressRoad lays the road: for each stretch laid on its own, its joints
// [x, z, ax, az], a point of the centre line and the way to the right edge a
// metre across (longer along a mitre); one that goes round ends where it starts.
std::vector<std::vector<std::array<double, 4>>> RoadJoints(const CourseShape& shape);
// Trees, rocks, stands and billboards beside the course, from seeded rules: group "Scenery".
void PlaceScenery(Json& course, const CourseShape& shape);
// The ground round the course, flat along it and hilly beyond: object "Terrain".
void AddTerrain(Json& course, const CourseShape& shape);
// Sets "isStatic" on every mesh renderer of plain geometry under `node`:
// objects without behaviours (colliders aside), so nothing that moves or
// changes its look is merged.
void MarkStatic(Json& node);

}  // namespace levelgen
