/*
 * Measures distances from a course's centre line, draws repeatable random numbers from a seed, and
 * marks the plain geometry of a node tree static.
 */
#include "tools/levelgen/CourseShape.h"

#include <algorithm>
#include <limits>
#include <string>

namespace levelgen {

double CourseShape::distanceToLine(Vec3 p) const {
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    Vec3 a = line[i], b = line[i + 1];
    double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    // Clamping keeps the nearest point on the segment: with a at (0, 0), b at (10, 0) and p at
    // (13, 4), t is 1.3 cut to 1, so the distance is 5.
    double t = len2 > 1e-9 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t)));
  }
  if (line.size() == 1) best = std::hypot(p.x - line[0].x, p.z - line[0].z);
  return best;
}

double Dice::between(double lo, double hi) {
  state_ = state_ * 1664525u + 1013904223u;
  // The top 24 bits over 2^24 stay below 1.
  return lo + (hi - lo) * ((state_ >> 8) / 16777216.0);
}

void MarkStatic(Json& node) {
  static const char* const kGeometry[] = {"MeshFilter", "MeshRenderer", "BoxCollider", "MeshCollider", "Occluder"};
  if (node.contains("components"))
    for (const Json& c : node["components"]) {
      std::string type = c.value("type", "");
      // One component of another type ends the walk here, so the node's children stay unmarked
      // too.
      if (std::find(std::begin(kGeometry), std::end(kGeometry), type) == std::end(kGeometry)) return;
    }
  if (node.contains("components"))
    for (Json& c : node["components"])
      if (c["type"] == "MeshRenderer") c["isStatic"] = true;
  if (node.contains("children"))
    for (Json& child : node["children"]) MarkStatic(child);
}

}  // namespace levelgen
