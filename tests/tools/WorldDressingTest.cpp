// What the generator lays round a course: terrain, kerbs, scenery kept clear
// of every road strip, and which pieces are merged as static geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tools/levelgen/CourseBuilder.h"
#include "tools/levelgen/LevelSpec.h"

namespace {

using levelgen::Json;

levelgen::LevelSpec Course(std::vector<std::string> pieces, int number = 1) {
  levelgen::LevelSpec s;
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

const std::vector<std::string> kWindingCourse = {"straight 40", "gate", "turn 90 r=30", "straight 30", "kicker h=2 l=10",
                                                 "straight 30", "turn -120 r=25", "gate", "tabletop h=8 up=30 top=16 down=30",
                                                 "straight 40", "finish", "straight 20"};

TEST(WorldDressing, SceneryStandsClearOfEveryRoadStripAndRamp) {
  Json level = levelgen::CourseBuilder(Course(kWindingCourse), "Levels/Level01").build();
  const Json* scenery = Child(level, "Scenery");
  const Json* road = Child(level, "Road");
  const Json* ramps = Child(level, "Ramps");
  ASSERT_TRUE(scenery && road && ramps);
  ASSERT_GT(scenery->at("children").size(), 20u) << "a course of this length gets a good number of trees and rocks";
  for (const Json& thing : scenery->at("children")) {
    double x = At(thing, "position", 0, 0), z = At(thing, "position", 2, 0);
    for (const Json* group : {road, ramps})
      for (const Json& piece : group->at("children"))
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

TEST(WorldDressing, KerbsLineBothEdgesOfEachStripAndTheTerrainKeepsTheLineFlat) {
  Json level = levelgen::CourseBuilder(Course({"straight 40", "gate", "turn 90 r=30", "finish", "straight 20"}), "Levels/Level01").build();
  size_t strips = Child(level, "Road")->at("children").size() - 1;  // less the start grid
  size_t kerbs = 0;
  for (const Json& d : Child(level, "Dressing")->at("children")) kerbs += d.at("name").get<std::string>().rfind("Kerb", 0) == 0;
  EXPECT_EQ(kerbs, 2 * strips);
  const Json* terrain = Child(level, "Terrain");
  ASSERT_TRUE(terrain);
  const Json& settings = terrain->at("components").back();
  EXPECT_EQ(settings.at("type"), "Terrain");
  EXPECT_GE(settings.at("keepFlat").size(), 6u);
  EXPECT_GT(settings.at("flatRadius").get<double>(), 12 / 2.0 + 10) << "hills rise well away from the road's edge";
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
        else if (t != "MeshFilter" && t != "BoxCollider" && t != "MeshCollider" && t != "Terrain") behaviour = true;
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
