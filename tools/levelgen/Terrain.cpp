#include <algorithm>

#include "tools/levelgen/CourseShape.h"
#include "tools/levelgen/RoadProfile.h"

namespace levelgen {

namespace {
constexpr double kMargin = 350;   // metres of ground beyond the course on every side
constexpr double kFlatBeyond = 22;  // metres of flat ground beside the road's edge before hills may rise
}  // namespace

void AddTerrain(Json& course, const CourseShape& shape) {
  Vec3 centre = (shape.min + shape.max) * 0.5;
  centre.y = 0;
  double sx = shape.max.x - shape.min.x + 2 * kMargin, sz = shape.max.z - shape.min.z + 2 * kMargin;
  Json t = Object("Terrain", centre);
  Components(t).push_back(Json{{"type", "MeshFilter"}});
  Components(t).push_back(Json{{"type", "MeshRenderer"}, {"material", "Terrain"}, {"isStatic", true}});
  Json keep = Json::array();
  // Every few metres of the centre line, from the terrain's centre.
  Vec3 last{1e9, 0, 1e9};
  for (const Vec3& p : shape.line) {
    if (std::hypot(p.x - last.x, p.z - last.z) < 8) continue;
    last = p;
    keep.push_back(Vec(p.x - centre.x, 0, p.z - centre.z));
  }
  Json terrain{{"type", "Terrain"}, {"size", Json::array({Num(sx), Num(sz)})}, {"cellSize", 12},
               {"seed", static_cast<int>(shape.seed % 100000)}, {"hillHeight", 38}, {"rise", 90},
               {"flatRadius", Num(shape.roadWidth / 2 + kFlatBeyond)}};
  // The road hides the ground under it, out to the verges' edges.
  Json covered = Json::array();
  for (const auto& strip : RoadJoints(shape)) {
    Json joints = Json::array();
    for (const auto& [x, z, ax, az] : strip) joints.push_back(Json::array({Num(x - centre.x), Num(z - centre.z), Num(ax), Num(az)}));
    covered.push_back(std::move(joints));
  }
  if (!covered.empty()) {
    terrain["covered"] = std::move(covered);
    terrain["coveredHalfWidth"] = Num(shape.roadWidth / 2 + road::kVergeWidth);
    terrain["coveredHeight"] = Num(std::min({road::kVergeTop, road::kKerbTop, road::kAsphaltTop}));
  }
  if (shape.freeArea) terrain["flatArea"] = Json::array({Num(shape.arenaHalf + 20), Num(shape.arenaHalf + 20)});
  else terrain["keepFlat"] = keep;
  Components(t).push_back(terrain);
  AddChild(course, std::move(t));
}

}  // namespace levelgen
