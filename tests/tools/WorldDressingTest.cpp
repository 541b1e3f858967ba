// What the generator lays round a course: the road's surface with its lines,
// kerbs and verges, terrain, scenery kept clear of the road and the ramps,
// and which pieces are merged as static geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/CourseBuilder.h"
#include "tools/levelgen/RoadProfile.h"
#include "tools/levelgen/LevelSpec.h"

namespace {

using levelgen::Json;

levelgen::LevelSpec Course(std::vector<std::string> pieces, int number = 1,
                           levelgen::LevelSpec::Kind kind = levelgen::LevelSpec::Kind::Level) {
  levelgen::LevelSpec s;
  s.kind = kind;
  s.number = number;
  s.file = "content/levels/level01.json";
  s.title = "Test";
  for (const std::string& p : pieces) s.pieces.push_back(levelgen::ParsePiece(p, "piece"));
  return s;
}

const Json* Child(const Json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (const Json& c : node.at("children"))
    if (c.at("name") == name) return &c;
  return nullptr;
}

double At(const Json& node, const char* key, int i, double fallback) {
  return node.contains(key) ? node.at(key)[i].get<double>() : fallback;
}

// How far a point on the ground lies outside a box node's footprint (negative: inside).
double Outside(const Json& box, double x, double z) {
  double yaw = At(box, "rotation", 1, 0) * 3.14159265358979 / 180;
  double dx = x - At(box, "position", 0, 0), dz = z - At(box, "position", 2, 0);
  double across = dx * std::cos(yaw) - dz * std::sin(yaw), along = dx * std::sin(yaw) + dz * std::cos(yaw);
  return std::max(std::fabs(across) - At(box, "scale", 0, 1) / 2, std::fabs(along) - At(box, "scale", 2, 1) / 2);
}

// The road's mesh as the generator wrote it: the triangles facing up (the
// tops of the asphalt, kerbs and verges), seen from above.
struct RoadTop {
  struct Corner {
    double x, z, u, v;
  };
  std::vector<std::array<Corner, 3>> triangles;

  explicit RoadTop(const std::string& file) {
    Json mesh = Json::parse(file);
    const Json &p = mesh.at("vertices"), &n = mesh.at("normals"), &uv = mesh.at("uv"), &t = mesh.at("triangles");
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      std::array<Corner, 3> tri;
      bool up = true;
      for (int k = 0; k < 3; ++k) {
        int at = t[i + k].get<int>();
        up = up && n[at][1].get<double>() > 0.99;
        tri[k] = {p[at][0].get<double>(), p[at][2].get<double>(), uv[at][0].get<double>(), uv[at][1].get<double>()};
      }
      if (up) triangles.push_back(tri);
    }
  }
  // The triangles over the point (x, z), with the texture coordinates there.
  std::vector<std::pair<double, double>> over(double x, double z) const {
    std::vector<std::pair<double, double>> found;
    for (const auto& t : triangles) {
      double d = (t[1].z - t[2].z) * (t[0].x - t[2].x) + (t[2].x - t[1].x) * (t[0].z - t[2].z);
      if (std::fabs(d) < 1e-12) continue;
      double a = ((t[1].z - t[2].z) * (x - t[2].x) + (t[2].x - t[1].x) * (z - t[2].z)) / d;
      double b = ((t[2].z - t[0].z) * (x - t[2].x) + (t[0].x - t[2].x) * (z - t[2].z)) / d;
      double c = 1 - a - b;
      if (a < -1e-9 || b < -1e-9 || c < -1e-9) continue;
      found.push_back({a * t[0].u + b * t[1].u + c * t[2].u, a * t[0].v + b * t[1].v + c * t[2].v});
    }
    return found;
  }
  // Metres from (x, z) to the nearest part of the road's footprint on the ground.
  double distance(double x, double z) const {
    double best = 1e18;
    for (const auto& t : triangles)
      for (int k = 0; k < 3; ++k) {
        const Corner &a = t[k], &b = t[(k + 1) % 3];
        double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        double f = len2 > 0 ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - a.x - dx * f, z - a.z - dz * f));
      }
    return over(x, z).empty() ? best : 0;
  }
};

RoadTop RoadOf(const levelgen::CourseBuilder& builder) {
  auto it = builder.files().find("meshes/Level01Road.json");
  EXPECT_NE(it, builder.files().end()) << "the course writes its road's mesh";
  return RoadTop(it == builder.files().end() ? R"({"vertices": [], "normals": [], "uv": [], "triangles": []})" : it->second);
}

const std::vector<std::string> kWindingCourse = {"straight 40", "gate", "turn 90 r=30", "straight 30", "kicker h=2 l=10",
                                                 "straight 30", "turn -120 r=25", "gate", "tabletop h=8 up=30 top=16 down=30",
                                                 "straight 40", "finish", "straight 20"};

TEST(WorldDressing, SceneryStandsClearOfTheRoadAndEveryRamp) {
  levelgen::LevelSpec course = Course(kWindingCourse);
  levelgen::CourseBuilder builder(course, "Levels/Level01");
  Json level = builder.build();
  const Json* scenery = Child(level, "Scenery");
  const Json* ramps = Child(level, "Ramps");
  ASSERT_TRUE(scenery && ramps);
  RoadTop road = RoadOf(builder);
  ASSERT_FALSE(road.triangles.empty());
  ASSERT_GT(scenery->at("children").size(), 20u) << "a course of this length gets a good number of trees and rocks";
  for (const Json& thing : scenery->at("children")) {
    double x = At(thing, "position", 0, 0), z = At(thing, "position", 2, 0);
    EXPECT_GT(road.distance(x, z), 3.0) << thing.at("name") << " stands on or beside the road or its verge";
    for (const Json& piece : ramps->at("children"))
      EXPECT_GT(Outside(piece, x, z), 4.0) << thing.at("name") << " stands on or beside " << piece.at("name");
  }
}

TEST(WorldDressing, TheSameCourseIsDressedTheSameWayAndAnotherDifferently) {
  Json a = levelgen::CourseBuilder(Course(kWindingCourse, 1), "Levels/Level01").build();
  Json b = levelgen::CourseBuilder(Course(kWindingCourse, 1), "Levels/Level01").build();
  Json c = levelgen::CourseBuilder(Course(kWindingCourse, 2), "Levels/Level01").build();
  EXPECT_EQ(*Child(a, "Scenery"), *Child(b, "Scenery"));
  EXPECT_NE(*Child(a, "Scenery"), *Child(c, "Scenery"));
}

// Along an S-bend, every point of the road, its kerbs and verges is covered
// by exactly one face of the surface (no gap where the bend's pieces meet,
// no overlap for its lines to flicker on), the centre line runs down the
// texture's middle, and the dashes are measured along the path: the texture
// goes on evenly through both bends.
TEST(WorldDressing, TheRoadCoversABendOnceAndItsLinesRunOnAlongThePath) {
  levelgen::LevelSpec course =
      Course({"straight 20", "turn 90 r=30", "turn -90 r=20", "straight 20", "gate", "straight 10", "finish", "straight 10"});
  levelgen::CourseBuilder builder(course, "Levels/Level01");
  builder.build();
  RoadTop road = RoadOf(builder);
  // The centre line: up +z from the origin, right round (30, 20), left round (30, 70), up +z from (50, 70).
  const double pi = 3.14159265358979, first = 30 * pi / 2, second = 20 * pi / 2, total = 20 + first + second + 40;
  auto centre = [&](double s, double& x, double& z, double& heading) {
    if (s <= 20) {
      x = 0, z = s, heading = 0;
    } else if (s <= 20 + first) {
      double a = (s - 20) / 30;
      x = 30 - 30 * std::cos(a), z = 20 + 30 * std::sin(a), heading = a;
    } else if (s <= 20 + first + second) {
      double a = (s - 20 - first) / 20;
      x = 30 + 20 * std::sin(a), z = 70 - 20 * std::cos(a), heading = pi / 2 - a;
    } else {
      x = 50, z = 70 + (s - 20 - first - second), heading = 0;
    }
  };
  const double tile = total / std::round(total / 8);
  int checked = 0;
  for (double s = 0.237; s < total - 0.25; s += 0.4913) {
    double x, z, heading;
    centre(s, x, z, heading);
    // Off the faces' shared edges, where a point would lie on two.
    for (double side = -8.87; side <= 8.9; side += 0.4937) {
      double px = x + std::cos(heading) * side, pz = z - std::sin(heading) * side;
      auto found = road.over(px, pz);
      ASSERT_EQ(found.size(), 1u) << "at " << s << " m along, " << side << " m to the side (" << px << ", " << pz << ")";
      ++checked;
    }
    auto mid = road.over(x, z);  // on the faces' shared edge, or just beside it within a bend
    ASSERT_FALSE(mid.empty());
    for (auto [u, v] : mid) {
      EXPECT_NEAR(u, 0.5, 0.002) << "the centre line at " << s << " m";
      EXPECT_NEAR(v * tile, s, 0.05) << "the dashes at " << s << " m along the path";
    }
  }
  EXPECT_GT(checked, 5000);
  EXPECT_TRUE(road.over(0, -0.5).empty() && road.over(50, total - 20 + 70.5).empty()) << "the road ends where it was laid";
}

// A lap's road goes round unbroken: the start line is covered once and the
// texture's tiles come out whole there, so the dashes meet.
TEST(WorldDressing, ALapsRoadClosesWithItsDashesMeeting) {
  levelgen::LevelSpec lap =
      Course({"straight 40", "gate", "turn 180 r=30", "gate", "straight 80", "gate", "turn 180 r=30", "straight 40"});
  lap.laps = 2;
  levelgen::CourseBuilder builder(lap, "Levels/Level01");
  builder.build();
  RoadTop road = RoadOf(builder);
  for (double side = -8.87; side <= 8.9; side += 0.31)
    for (double z : {-0.2, 0.03, 0.2}) EXPECT_EQ(road.over(side, z).size(), 1u) << side << ", " << z;
  // Just before the line the texture is nearly a whole number of tiles along, just after it nearly none.
  auto before = road.over(0.3, -0.01), after = road.over(0.3, 0.01);
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NEAR(before[0].second, std::round(before[0].second), 0.01);
  EXPECT_GT(before[0].second, 30);
  EXPECT_NEAR(after[0].second, 0, 0.01);
}

// The free area's roads are laid one by one; where one starts at another's
// end they are one road, so the corner between them is paved.
TEST(WorldDressing, FreeAreaRoadsMeetingEndToEndAreOneRoadRoundTheCorner) {
  levelgen::LevelSpec free = Course({"straight 100 x=-50 z=50 yaw=90", "straight 100 x=50 z=50 yaw=180"}, 0,
                                    levelgen::LevelSpec::Kind::Free);
  free.file = "content/levels/free.json";
  levelgen::CourseBuilder builder(free, "Levels/Level01");
  builder.build();
  RoadTop road = RoadOf(builder);
  for (double x : {20.3, 50.4, 53.2, 58.6})
    for (double z : {20.7, 50.1, 52.9, 58.2})
      if (x > 41 || z > 41) {
        EXPECT_EQ(road.over(x, z).size(), 1u) << x << ", " << z;
      }
}

// A kicker laid on the road stands on it: the road, its kerbs and its dashes
// run on beside and under it. One standing on its own in the free area gets none.
TEST(WorldDressing, TheRoadRunsOnUnderAKickerLaidOnIt) {
  levelgen::LevelSpec course = Course({"straight 30", "kicker h=2 l=10", "straight 30", "gate", "straight 10", "finish"});
  levelgen::CourseBuilder builder(course, "Levels/Level01");
  builder.build();
  RoadTop road = RoadOf(builder);
  for (double side : {-8.1, -5.6, 0.3, 5.6, 8.1}) EXPECT_EQ(road.over(side, 35.1).size(), 1u) << side << " m beside the kicker";
  auto under = road.over(0.3, 35.1);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_NEAR(under[0].second * 80 / std::round(80 / 8.0), 35.1, 0.05) << "the dashes go on at the same pace";

  levelgen::LevelSpec free = Course({"kicker x=0 z=60"}, 0, levelgen::LevelSpec::Kind::Free);
  free.file = "content/levels/free.json";
  levelgen::CourseBuilder alone(free, "Levels/Level01");
  alone.build();
  EXPECT_FALSE(alone.files().contains("meshes/Level01Road.json")) << "no road under a kicker standing on its own";
}

TEST(WorldDressing, TheTerrainKeepsTheLineFlat) {
  Json level = levelgen::CourseBuilder(Course({"straight 40", "gate", "turn 90 r=30", "finish", "straight 20"}), "Levels/Level01").build();
  const Json* terrain = Child(level, "Terrain");
  ASSERT_TRUE(terrain);
  const Json& settings = terrain->at("components").back();
  EXPECT_EQ(settings.at("type"), "Terrain");
  EXPECT_GE(settings.at("keepFlat").size(), 6u);
  EXPECT_GT(settings.at("flatRadius").get<double>(), 12 / 2.0 + 10) << "hills rise well away from the road's edge";
  // What the road hides: its joints out to the verges' edges, under its lowest top.
  ASSERT_FALSE(settings.at("covered").empty());
  EXPECT_GE(settings.at("covered")[0].size(), 6u);
  EXPECT_DOUBLE_EQ(settings.at("coveredHalfWidth").get<double>(), 12 / 2.0 + levelgen::road::kVergeWidth);
  EXPECT_DOUBLE_EQ(settings.at("coveredHeight").get<double>(), levelgen::road::kVergeTop);
}

// Plain geometry is merged; anything with a behaviour (gates, the finish
// effect, lap markers) keeps drawing on its own.
TEST(WorldDressing, OnlyPlainGeometryIsMarkedStatic) {
  Json level = levelgen::CourseBuilder(Course(kWindingCourse), "Levels/Level01").build();
  int marked = 0, behaviours = 0;
  std::function<void(const Json&, bool)> walk = [&](const Json& node, bool underBehaviour) {
    bool behaviour = underBehaviour;
    const Json* renderer = nullptr;
    if (node.contains("components"))
      for (const Json& c : node.at("components")) {
        std::string t = c.at("type");
        if (t == "MeshRenderer") renderer = &c;
        else if (t != "MeshFilter" && t != "BoxCollider" && t != "MeshCollider" && t != "Terrain" && t != "Occluder") behaviour = true;
      }
    if (renderer && renderer->value("isStatic", false)) {
      ++marked;
      EXPECT_FALSE(behaviour) << node.at("name") << " has a behaviour but is merged";
    }
    behaviours += behaviour && renderer && !underBehaviour;
    if (node.contains("children"))
      for (const Json& c : node.at("children")) walk(c, behaviour);
  };
  for (const Json& c : level.at("children")) walk(c, false);  // the course's own Level settings aside
  EXPECT_GT(marked, 50);
  EXPECT_GT(behaviours, 0) << "the gates draw on their own";
  for (const char* gate : {"CP01", "Finish"}) {
    const Json* g = Child(*Child(level, "Checkpoints"), gate);
    ASSERT_TRUE(g);
    for (const Json& c : g->at("components")) {
      if (c.at("type") == "MeshRenderer") {
        EXPECT_FALSE(c.value("isStatic", false)) << gate;
      }
    }
  }
}

}  // namespace
