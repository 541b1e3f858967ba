#include <cstdio>

#include "tools/levelgen/CourseShape.h"

namespace levelgen {

namespace {
constexpr double kKerbWidth = 0.8, kKerbHeight = 0.05;
constexpr double kVergeWidth = 3.0;
}  // namespace

void DressRoad(Json& course, const CourseShape& shape) {
  Json dressing = Object("Dressing");
  int n = 0;
  for (const CourseShape::Strip& s : shape.road) {
    Cursor c{s.mid.x, s.mid.z, s.heading};
    char name[16];
    std::snprintf(name, sizeof name, "%03d", ++n);
    for (int side : {-1, 1}) {
      const char* which = side < 0 ? "L" : "R";
      // Kerbs just inside the road's edge, verges of gravel beyond it; neither is solid.
      Vec3 kerb = c.at(0, side * (s.width / 2 - kKerbWidth / 2), 0.03);
      AddChild(dressing, Box(std::string("Kerb") + name + which, kerb, {kKerbWidth, kKerbHeight, s.length}, s.heading, "Kerb", false));
      Vec3 verge = c.at(0, side * (s.width / 2 + kVergeWidth / 2), 0.012);
      AddChild(dressing, Box(std::string("Verge") + name + which, verge, {kVergeWidth, 0.02, s.length}, s.heading, "Verge", false));
    }
  }
  MarkStatic(dressing);
  AddChild(course, std::move(dressing));
}

}  // namespace levelgen
