#include <cstdio>

#include "tools/levelgen/CourseShape.h"

namespace levelgen {

namespace {

// Scenery keeps this far from the centre line beyond the road's edge, so no
// car on the course meets it; and stays on the flat ground the terrain leaves.
constexpr double kClearBeyondRoad = 7, kFarBeyondRoad = 21;
constexpr double kSpacing = 9;  // metres of course between two tries

std::string Numbered(const char* prefix, int n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%03d", prefix, n);
  return buf;
}

Json Tree(int n, Vec3 at, double yaw, double height, bool pine) {
  Json t = Object(Numbered(pine ? "Pine" : "Oak", n), at, {0, yaw, 0}, {height, height, height});
  AddMesh(t, pine ? "Pine" : "Oak", "Scenery");
  // The trunk is solid; the crown is not.
  Json c{{"type", "BoxCollider"}, {"size", Vec(0.12, 0.5, 0.12)}, {"center", Vec(0, 0.25, 0)}};
  Components(t).push_back(c);
  return t;
}

Json Rock(int n, Vec3 at, double yaw, double size) {
  Json r = Object(Numbered("Rock", n), at, {0, yaw, 0}, {size * 1.3, size * 0.8, size});
  AddMesh(r, "Rock", "Scenery");
  AddBoxCollider(r, false, {0.9, 0.8, 0.9});
  return r;
}

// Stepped seating with a roof, facing the road from its right side.
Json Stand(Vec3 at, double heading) {
  Json s = Object("Stand", at, {0, heading, 0});
  const char* seats[] = {"Seats1", "Seats2", "Seats3", "Seats1"};
  for (int i = 0; i < 4; ++i) {
    double h = 0.6 * (i + 1);
    AddChild(s, Box(Numbered("Step", i + 1), {1.2 * i, h / 2, 0}, {1.2, h, 24}, 0, seats[i], i == 3));
  }
  for (int side : {-1, 1}) AddChild(s, Box(side < 0 ? "PostA" : "PostB", {4.4, 2.5, side * 11.5}, {0.3, 5, 0.3}, 0, "Wall", true));
  AddChild(s, Box("Roof", {2.4, 5.1, 0}, {5.6, 0.2, 25}, 0, "Roof", false, 0));
  return s;
}

Json Billboard(int n, Vec3 at, double heading, int picture) {
  Json b = Object(Numbered("Billboard", n), at, {0, heading, 0});
  for (int side : {-1, 1}) AddChild(b, Box(side < 0 ? "PostA" : "PostB", {side * 3.2, 1.6, 0}, {0.25, 3.2, 0.25}, 0, "Wall", true));
  char material[24];
  std::snprintf(material, sizeof material, "Billboard%d", picture);
  AddChild(b, Box("Board", {0, 4.4, 0}, {8, 3, 0.2}, 0, material, false));
  return b;
}

}  // namespace

void PlaceScenery(Json& course, const CourseShape& shape) {
  Json scenery = Object("Scenery");
  Dice dice(shape.seed);
  double half = shape.roadWidth / 2;
  int trees = 0, rocks = 0, boards = 0;
  auto clear = [&](Vec3 p, double room) { return shape.distanceToLine(p) >= half + kClearBeyondRoad + room; };
  if (shape.freeArea) {
    // Outside the wall, where no car drives.
    for (int i = 0; i < 120; ++i) {
      double side = dice.between(0, 4), along = dice.between(-1, 1) * (shape.arenaHalf + 25);
      double out = shape.arenaHalf + dice.between(8, 30);
      int s = static_cast<int>(side);
      Vec3 p = s == 0 ? Vec3{along, 0, out} : s == 1 ? Vec3{out, 0, along} : s == 2 ? Vec3{along, 0, -out} : Vec3{-out, 0, along};
      if (dice.between(0, 1) < 0.8) AddChild(scenery, Tree(++trees, p, dice.between(0, 360), dice.between(6, 12), dice.between(0, 1) < 0.5));
      else AddChild(scenery, Rock(++rocks, p, dice.between(0, 360), dice.between(1.2, 3)));
    }
  } else {
    // Walk the centre line; now and then a tree, a rock or a billboard on either side.
    double walked = 0;
    for (size_t i = 0; i + 1 < shape.line.size(); ++i) {
      Vec3 a = shape.line[i], b = shape.line[i + 1];
      double len = std::hypot(b.x - a.x, b.z - a.z);
      if (len < 1e-6) continue;
      Vec3 dir{(b.x - a.x) / len, 0, (b.z - a.z) / len};
      Vec3 right{dir.z, 0, -dir.x};
      for (double d = std::fmod(kSpacing - walked, kSpacing); d < len; d += kSpacing) {
        Vec3 on{a.x + dir.x * d, 0, a.z + dir.z * d};
        for (int side : {-1, 1}) {
          double roll = dice.between(0, 1);
          double off = half + kClearBeyondRoad + dice.between(1, kFarBeyondRoad - kClearBeyondRoad);
          Vec3 p = on + right * (side * off) + dir * dice.between(-3, 3);
          if (roll < 0.45) {
            if (clear(p, 1)) AddChild(scenery, Tree(++trees, p, dice.between(0, 360), dice.between(6, 13), dice.between(0, 1) < 0.55));
          } else if (roll < 0.6) {
            if (clear(p, 2)) AddChild(scenery, Rock(++rocks, p, dice.between(0, 360), dice.between(1, 3)));
          } else if (roll < 0.63) {
            Vec3 q = on + right * (side * (half + kClearBeyondRoad + 2));
            double heading = Deg(std::atan2(dir.x, dir.z)) + 90;  // facing the road
            if (clear(q, 1)) AddChild(scenery, Billboard(++boards, q, heading, 1 + dice.below(3)));
          }
        }
      }
      walked = std::fmod(walked + len, kSpacing);
    }
    // A stand beside the start, facing the grid.
    Cursor start;
    Vec3 at = start.at(8, half + kClearBeyondRoad + 3, 0);
    if (clear(at, 5)) AddChild(scenery, Stand(at, 0));
  }
  MarkStatic(scenery);
  AddChild(course, std::move(scenery));
}

}  // namespace levelgen
