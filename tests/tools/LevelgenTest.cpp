// The course generator: what a description becomes, and how bad ones are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "tools/levelgen/CourseBuilder.h"
#include "tools/levelgen/Meshes.h"
#include "tools/levelgen/LevelSpec.h"
#include "tools/levelgen/SceneAssembler.h"

namespace {

using levelgen::Json;

// Builds a description in memory instead of reading it from a file. With laps at 0 the pieces must
// hold their own "finish"; with laps above 0 the course is a loop, and a "finish" piece in it is
// refused.
levelgen::LevelSpec Course(std::vector<std::string> pieces, int laps = 0) {
  levelgen::LevelSpec s;
  s.number = 1;
  s.file = "content/levels/level01.json";
  s.title = "Test";
  s.laps = laps;
  for (const std::string& p : pieces) s.pieces.push_back(levelgen::ParsePiece(p, "piece"));
  return s;
}

// Walks the "/"-separated names in path down through "children". The path starts below node, so
// node's own name is not part of it. The result points into node's tree and is good only as long
// as that tree lives; nullptr means some name on the way is missing.
const Json* Find(const Json& node, const std::string& path) {
  const Json* at = &node;
  size_t start = 0;
  // The loop leaves through the break after the last name. A path ending in "/" brings start to
  // path.size(), and then a child with an empty name is looked for.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    // For "Ramps/Kicker001" the slash is at 5: the first round takes "Ramps", the second starts at
    // 6, finds no slash and takes the rest, "Kicker001".
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Json* next = nullptr;
    if (!at->is_object() || !at->contains("children")) return nullptr;
    // The loop doesn't stop at a match, so among children of the same name the last one wins.
    for (const Json& c : at->at("children"))
      if (c.at("name") == name) next = &c;
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// Returns the first component of the type, as a pointer into node, or nullptr if there is none.
// Callers that dereference it at once rely on the component being there.
const Json* ComponentOf(const Json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (const Json& c : node.at("components"))
    if (c.at("type") == type) return &c;
  return nullptr;
}

// A railed ramp's deck hides its slope: its body is drawn without the slope
// but for a rim at each end, where a look along the gap under the deck ends;
// a low ramp without rails keeps the whole wedge. Only the drawing changes:
// what cars drive on is the slab as before.
TEST(Levelgen, ARailedRampsBodyLeavesOutTheSlopeItsDeckHides) {
  // The builder is a temporary used within one expression, so the description passed to it lives
  // until build() has returned.
  Json level = levelgen::CourseBuilder(Course({"straight 30", "gate", "kicker h=2 l=10", "straight 40", "kicker h=7 l=28",
                                               "straight 40", "finish"}),
                                       "Levels/Level01")
                   .build();
  // Kickers are numbered from 001 in the order they stand in the course, so 001 is the 2 m one and
  // 002 the 7 m one.
  const Json* low = Find(level, "Ramps/Kicker001");
  const Json* high = Find(level, "Ramps/Kicker002");
  ASSERT_TRUE(low && high);
  EXPECT_EQ((*ComponentOf(*low, "MeshFilter"))["mesh"], "Wedge");
  EXPECT_FALSE(Find(level, "Ramps/Kicker001RailL"));
  EXPECT_EQ((*ComponentOf(*high, "MeshFilter"))["mesh"], "WedgeUnderDeck");
  EXPECT_TRUE(Find(level, "Ramps/Kicker002RailL") && Find(level, "Ramps/Kicker002RailR") && Find(level, "Ramps/Kicker002Slope"));

  Json whole = Json::parse(levelgen::WedgeMesh()), decked = Json::parse(levelgen::WedgeMesh(true));
  // The decked wedge's faces up the slope (normal (0, 1, -1)) keep within 5 % of either end.
  auto up = [](const Json& m, int vertex) { return m["normals"][vertex][1].get<double>() > 0.1 && m["normals"][vertex][2].get<double>() < -0.1; };
  // "triangles" is a flat list of vertex indices, three to a triangle. Testing the first corner's
  // normal is enough as long as a face's corners share one normal.
  for (size_t i = 0; i < decked["triangles"].size(); i += 3) {
    int a = decked["triangles"][i];
    if (!up(decked, a)) continue;
    double z[3];
    // The wedge's z is taken to run from 0 at its foot to 1 at its back. A rim from 0 to 0.05
    // passes by its largest z, one from 0.95 to 1 by its smallest; a triangle from 0 to 1 fails
    // both.
    for (int k = 0; k < 3; ++k) z[k] = decked["vertices"][decked["triangles"][i + k].get<int>()][2];
    EXPECT_TRUE(std::max({z[0], z[1], z[2]}) <= 0.05 + 1e-9 || std::min({z[0], z[1], z[2]}) >= 0.95 - 1e-9)
        << "the decked slope is drawn in its middle";
  }
  // Every other face is the whole wedge's, vertex for vertex.
  auto others = [&up](const Json& m) {
    // Gathers corner positions instead of indices, since leaving out the slope may number the
    // vertices differently. The lists are compared in order, so both meshes must write these faces
    // in the same sequence, each from the same first corner.
    std::vector<Json> faces;
    const Json& t = m["triangles"];
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      int a = t[i];
      if (up(m, a)) continue;
      faces.push_back(Json::array({m["vertices"][a], m["vertices"][t[i + 1].get<int>()], m["vertices"][t[i + 2].get<int>()]}));
    }
    return faces;
  };
  EXPECT_EQ(others(decked), others(whole));
  EXPECT_EQ(decked["triangles"].size(), whole["triangles"].size() + 6);  // two rims of two triangles for the slope's two
}

// A long deck and its rails are drawn from the unit cube cut across into
// strips of at most 8 m, written with the course; a short deck keeps the
// plain cube. The strips are
// the cube's faces: each face's corners, texture coordinates (the cube's
// mapping: right and up across the face seen from outside) and winding, and
// together they cover each face once.
TEST(Levelgen, ALongDeckAndItsRailsAreTheCubeCutIntoShortStrips) {
  // Kept in a variable because the builder is used again after build(), when its files are read.
  const levelgen::LevelSpec course =
      Course({"straight 30", "gate", "kicker h=1 l=6", "straight 40", "kicker h=7 l=60", "straight 40", "finish"});
  levelgen::CourseBuilder builder(course, "Levels/Level01");  // it holds the description
  Json level = builder.build();
  // This deck is sqrt(6² + 1²) = 6.1 m long, under the 8 m limit, so it needs no cut.
  const Json* shortDeck = Find(level, "Ramps/Kicker001Deck");
  // The length is sqrt(60² + 7²) = 60.4 m. Seven strips would be 8.6 m each, over the limit, so it
  // takes eight, and the mesh's name carries that count.
  const Json* longDeck = Find(level, "Ramps/Kicker002Deck");
  ASSERT_TRUE(shortDeck && longDeck);
  EXPECT_EQ((*ComponentOf(*shortDeck, "MeshFilter"))["mesh"], "Cube");
  // 60.4 m along the slope: eight strips of 7.55 m.
  EXPECT_EQ((*ComponentOf(*longDeck, "MeshFilter"))["mesh"], "Cube8");
  EXPECT_EQ((*ComponentOf(*longDeck, "MeshRenderer"))["material"], (*ComponentOf(*shortDeck, "MeshRenderer"))["material"]);
  const Json* rail = Find(level, "Ramps/Kicker002RailL");
  ASSERT_TRUE(rail);
  EXPECT_EQ((*ComponentOf(*rail, "MeshFilter"))["mesh"], "Cube8");
  EXPECT_TRUE(ComponentOf(*rail, "BoxCollider")) << "still solid";
  ASSERT_TRUE(builder.files().contains("meshes/Cube8.json"));
  EXPECT_EQ(builder.files().at("meshes/Cube8.json"), levelgen::StripsMesh(8));

  // One strip is the uncut cube; three gives cuts at thirds, which a double can't hold exactly,
  // hence the small tolerances below.
  for (int strips : {1, 3, 8}) {
    Json m = Json::parse(levelgen::StripsMesh(strips));
    auto v = [&](int i) {
      const Json& p = m["vertices"][i];
      return levelgen::Vec3{p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
    };
    auto dot = [](levelgen::Vec3 a, levelgen::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](levelgen::Vec3 a, levelgen::Vec3 b) {
      return levelgen::Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    std::map<std::string, double> area;  // each face's, by its normal
    for (size_t i = 0; i < m["vertices"].size(); ++i) {
      const Json& nj = m["normals"][i];
      levelgen::Vec3 n{nj[0].get<double>(), nj[1].get<double>(), nj[2].get<double>()};
      // The top and bottom faces take +z as their up, the sides +y, so up is never parallel to the
      // normal and the cross product below can't vanish.
      levelgen::Vec3 up = std::abs(n.y) > 0.5 ? levelgen::Vec3{0, 0, 1} : levelgen::Vec3{0, 1, 0};
      // For the face with normal (0, 0, -1), up is (0, 1, 0) and the inward direction (0, 0, 1),
      // which gives right = (1, 0, 0).
      levelgen::Vec3 right = cross(up, n * -1.0);
      // The vertex measured from its face's centre, so its parts along right and up run from -0.5
      // to 0.5 and adding 0.5 gives the texture coordinate. On the face with normal (0, 0, -1),
      // the corner (-0.5, 0.5, -0.5) must have u = 0 and v = 1.
      levelgen::Vec3 p = v(static_cast<int>(i)) - n * 0.5;
      EXPECT_NEAR(dot(v(static_cast<int>(i)), n), 0.5, 1e-12) << "on its face";
      EXPECT_NEAR(m["uv"][i][0].get<double>(), dot(p, right) + 0.5, 1e-12) << strips << " strips, vertex " << i;
      EXPECT_NEAR(m["uv"][i][1].get<double>(), dot(p, up) + 0.5, 1e-12) << strips << " strips, vertex " << i;
    }
    const Json& t = m["triangles"];
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      int a = t[i], b = t[i + 1], c = t[i + 2];
      const Json& nj = m["normals"][a];
      levelgen::Vec3 n{nj[0].get<double>(), nj[1].get<double>(), nj[2].get<double>()};
      // The cross product of two edges points to the side the winding faces, and its length is
      // twice the triangle's area, hence the halving below.
      levelgen::Vec3 w = cross(v(b) - v(a), v(c) - v(a));
      EXPECT_GT(dot(w, n), 0) << "faces outward, as the cube's do";
      // The printed normal is the key, so all of a face's triangles must write their normal alike
      // or the face would be counted as two.
      area[nj.dump()] += w.length() / 2;
      // The cuts run across z. The two end faces lie at a single z, so their span is 0 and they
      // pass with any number of strips.
      double z0 = std::min({v(a).z, v(b).z, v(c).z}), z1 = std::max({v(a).z, v(b).z, v(c).z});
      EXPECT_LE(z1 - z0, 1.0 / strips + 1e-12) << "no triangle spans more than a strip";
    }
    // Six different normals, each with triangles adding up to the unit face's area: a gap would
    // lower a face's sum, an overlap raise it.
    ASSERT_EQ(area.size(), 6u);
    for (const auto& [normal, a] : area) EXPECT_NEAR(a, 1.0, 1e-12) << normal << ", " << strips << " strips";
    // The two end faces stay whole at two triangles each, and the four long faces have two per
    // strip. For 8 strips that is 4 + 64 = 68 triangles, or 204 indices.
    EXPECT_EQ(t.size(), static_cast<size_t>(3 * (2 * 2 + 4 * 2 * strips)));
  }
}

TEST(Levelgen, ACourseBecomesALevelWithStartsAChainToTheFinishAndRamps) {
  // Along +z from the origin: the gate at 30, the kicker from 40 to 50, the finish at 70.
  Json level = levelgen::CourseBuilder(Course({"straight 30", "gate", "straight 10", "kicker h=2 l=10", "straight 20", "finish"}),
                                       "Levels/Level01")
                   .build();
  EXPECT_EQ(level["active"], false);
  const Json* settings = ComponentOf(level, "Level");
  ASSERT_TRUE(settings);
  // References inside the level are full paths, starting with the root path given to the builder,
  // while Find takes them relative to the level. The description names no number of starts, and
  // two are made.
  EXPECT_EQ((*settings)["LastKnownPosition"], Json::array({"Levels/Level01/Starts/Start1", "Levels/Level01/Starts/Start2"}));

  const Json* first = Find(level, "Checkpoints/CP01");
  const Json* finish = Find(level, "Checkpoints/Finish");
  ASSERT_TRUE(first && finish);
  const Json& cp = *ComponentOf(*first, "CheckPoint");
  EXPECT_EQ(cp["isStartPoint"], true);
  // With a single gate the chain is as short as it gets: CP01 leads to Finish, and Finish to the
  // effect shown once it is passed.
  EXPECT_EQ(cp["nextPoint"], "Levels/Level01/Checkpoints/Finish");
  EXPECT_EQ(cp["target"], "Levels/Level01/Targets/T01");
  EXPECT_EQ((*ComponentOf(*finish, "CheckPoint"))["isFinishPoint"], true);
  EXPECT_EQ((*ComponentOf(*finish, "CheckPoint"))["nextPoint"], "Levels/Level01/FinishFx");
  // The finish gate goes once passed: the banner it turns on stands on posts from the ground up to it.
  const Json* banner = Find(level, "FinishFx/Banner");
  ASSERT_TRUE(banner);
  // A box's position is its centre, so half its height is taken off to get its lower edge.
  double bannerBottom = (*banner)["position"][1].get<double>() - (*banner)["scale"][1].get<double>() / 2;
  for (const char* post : {"FinishFx/PostL", "FinishFx/PostR"}) {
    const Json* p = Find(level, post);
    ASSERT_TRUE(p) << post;
    double y = (*p)["position"][1].get<double>(), h = (*p)["scale"][1].get<double>();
    EXPECT_NEAR(y - h / 2, 0, 1e-9) << post;
    EXPECT_GT(y + h / 2, bannerBottom) << post;
    EXPECT_GT(std::abs((*p)["position"][0].get<double>()), (*banner)["scale"][0].get<double>() / 2) << post << " stands beside the banner";
  }
  EXPECT_EQ((*ComponentOf(*first, "BoxCollider"))["isTrigger"], true);
  EXPECT_EQ((*first)["position"], Json::array({0, 3, 30}));

  // The kicker's wedge stands on the road where the pieces put it, solid.
  const Json* kicker = Find(level, "Ramps/Kicker001");
  ASSERT_TRUE(kicker);
  // The position is the wedge's foot, not its centre: 30 m to the gate and 10 m after it make z =
  // 40.
  EXPECT_EQ((*kicker)["position"], Json::array({0, 0, 40}));
  // Width, height and length in metres. The piece gives only h=2 and l=10, so the 9 is the default
  // width.
  EXPECT_EQ((*kicker)["scale"], Json::array({9, 2, 10}));
  EXPECT_FALSE(ComponentOf(*kicker, "BoxCollider") || ComponentOf(*kicker, "MeshCollider")) << "the drawn wedge itself takes no collider";
  // What a car meets at its sides and back: a hull of the same wedge under the
  // slope, set in by the hull's 4 cm margin and 0.5 m under the slope.
  const Json* core = Find(level, "Ramps/Kicker001Core");
  ASSERT_TRUE(core);
  const Json* hull = ComponentOf(*core, "MeshCollider");
  ASSERT_TRUE(hull);
  EXPECT_EQ((*hull)["sharedMesh"], "Wedge");
  EXPECT_EQ((*hull)["convex"], true);
  // The hull ends at 42.55 + 7.41 = 49.96, 4 cm short of the wedge's back at 50. Starting 2.55 m
  // after the foot on the same 1 in 5 slope puts it 0.51 m lower at every z, which is 0.5 m
  // measured square to the slope.
  EXPECT_EQ((*core)["position"], Json::array({0, 0, 42.55}));
  // The width is 9 less 4 cm on either side, and 1.482 / 7.41 = 0.2 keeps the slope of 2 in 10.
  EXPECT_EQ((*core)["scale"], Json::array({8.92, 1.482, 7.41}));
  // What the wheels meet: a slab tilted up along the slope, 1 m thick under it.
  const Json* slope = Find(level, "Ramps/Kicker001Slope");
  ASSERT_TRUE(slope);
  EXPECT_TRUE(ComponentOf(*slope, "BoxCollider"));
  EXPECT_FALSE(ComponentOf(*slope, "MeshRenderer"));
  // atan(2 / 10) is 11.31 degrees; a negative turn about x lifts the far end.
  EXPECT_NEAR((*slope)["rotation"][0].get<double>(), -11.31, 0.01);
  EXPECT_TRUE(Find(level, "Targets/TFinish"));
  EXPECT_FALSE(Find(level, "StoryCamera")) << "only levels with a story get one";
}

TEST(Levelgen, ATurnEndsOnItsArcFacingTheNewWay) {
  // From the origin along +z, then a right-hand quarter circle of radius 20
  // about (20, 10): it ends at (20, 30) facing +x.
  Json level = levelgen::CourseBuilder(Course({"straight 10", "turn 90 r=20", "gate", "straight 20", "finish"}), "Levels/Level01").build();
  const Json* gate = Find(level, "Checkpoints/CP01");
  ASSERT_TRUE(gate);
  EXPECT_EQ((*gate)["position"], Json::array({20, 3, 30}));
  EXPECT_EQ((*gate)["rotation"], Json::array({0, 90, 0}));
  // 20 m further along +x from the gate at x = 20; z no longer changes.
  EXPECT_EQ((*Find(level, "Checkpoints/Finish"))["position"], Json::array({40, 3, 30}));
}

TEST(Levelgen, ALapRaceRepeatsItsGatesPerLapAndGetsTheLineCheckerBarrierAndOpponents) {
  // The loop closes: up to (0, 40), round to (60, 40), down to (60, -40), round to (0, -40) and
  // back up to the origin. Three gates on two laps make the six checkpoints below, and the lap
  // needs no "finish" piece.
  levelgen::LevelSpec course = Course({"straight 40", "gate", "turn 180 r=30", "gate", "straight 80", "gate", "turn 180 r=30",
                                     "straight 40"},
                                    2);
  course.opponents = 3;
  Json level = levelgen::CourseBuilder(course, "Levels/Level01").build();
  for (const char* name : {"CP01", "CP02", "CP03", "CP04", "CP05", "CP06", "Finish"}) EXPECT_TRUE(Find(level, std::string("Checkpoints/") + name)) << name;
  EXPECT_FALSE(Find(level, "Checkpoints/CP07"));
  // The same gate on both laps.
  EXPECT_EQ((*Find(level, "Checkpoints/CP01"))["position"], (*Find(level, "Checkpoints/CP04"))["position"]);
  // The finish waits on the last approach, before the checker.
  EXPECT_EQ((*Find(level, "Checkpoints/Finish"))["position"], Json::array({0, 3, -12}));

  // The checker and the line carry the same component type and are told apart by the
  // isfinishLineCorectChecker flag.
  const Json* checker = ComponentOf(*Find(level, "LapLine/Checker"), "FinishPointMechanism");
  const Json* line = ComponentOf(*Find(level, "LapLine/LapLine"), "FinishPointMechanism");
  ASSERT_TRUE(checker && line);
  EXPECT_EQ((*checker)["isfinishLineCorectChecker"], true);
  EXPECT_EQ((*checker)["hurdle"], "Levels/Level01/LapLine/Hurdle");
  EXPECT_EQ((*line)["isfinishLineCorectChecker"], false);
  EXPECT_EQ((*ComponentOf(*Find(level, "LapLine/Barrier"), "FinishLineController"))["cylinder"], "Levels/Level01/LapLine/Marker");
  // Checker, barrier and line, in driving order on the start straight.
  EXPECT_LT((*Find(level, "LapLine/Checker"))["position"][2], (*Find(level, "LapLine/Barrier"))["position"][2]);
  EXPECT_LT((*Find(level, "LapLine/Barrier"))["position"][2], (*Find(level, "LapLine/LapLine"))["position"][2]);

  EXPECT_TRUE(ComponentOf(*Find(level, "Waypoints"), "WaypointsContainer"));
  EXPECT_GT(Find(level, "Waypoints")->at("children").size(), 10u);
  ASSERT_TRUE(Find(level, "Opponents"));
  EXPECT_EQ(Find(level, "Opponents")->at("children").size(), 3u);
  EXPECT_EQ((*ComponentOf(*Find(level, "Opponents/Spawner1"), "EnemySelfCreater"))["waypointsContainer"], "Levels/Level01/Waypoints");

  // Seven line up two by two behind the start, each on a spot of its own.
  course.opponents = 7;
  // A new builder is made from the changed description, so this level owes nothing to the one
  // built above.
  Json full = levelgen::CourseBuilder(course, "Levels/Level01").build();
  // Equal positions collapse in a set, so a size of seven proves that no two opponents share a
  // spot.
  std::set<Json> spots;
  for (const Json& spawner : Find(full, "Opponents")->at("children")) {
    EXPECT_LT(spawner["position"][2], -5) << "behind the start line";
    spots.insert(spawner["position"]);
  }
  EXPECT_EQ(spots.size(), 7u);
}

TEST(Levelgen, BadPiecesAndCoursesAreRefusedWithTheReason) {
  // The reason is a part of the message to look for, not the whole of it.
  struct Case {
    std::vector<std::string> pieces;
    int laps;
    const char* reason;
  };
  // Each row should be refused for its own reason only. The last course does close, from (0, 10)
  // round to (40, 10), down to (40, 0) and round to the origin, so what is left to refuse is that
  // it ends with a turn.
  const Case cases[] = {
      {{"straight"}, 0, "needs its length"},
      {{"loop 3"}, 0, "unknown piece \"loop\""},
      {{"kicker q=1"}, 0, "takes no \"q\""},
      {{"kicker h=-2"}, 0, "must be positive"},
      {{"kicker h=2 h=3"}, 0, "given twice"},
      {{"turn 0"}, 0, "non-zero"},
      {{"straight 40", "turn 90 r=8"}, 0, "the radius r must be at least 10 m"},
      {{"straight 40", "gate", "straight 10"}, 0, "has no \"finish\""},
      {{"straight 40", "finish"}, 0, "needs a gate before the finish"},
      {{"straight 40", "gate", "finish", "gate"}, 0, "never reached"},
      {{"straight 40", "gate", "finish", "finish"}, 0, "one finish"},
      {{"straight 40", "kicker x=3"}, 0, "free area's features only"},
      {{"straight 40", "gate", "turn 90", "straight 40"}, 2, "does not close"},
      {{"straight 40", "gate", "finish"}, 2, "finishes on its own"},
      {{"straight 10", "gate", "turn 180 r=20", "straight 10", "turn 180 r=20"}, 2, "starts and ends with a straight"},
  };
  for (const Case& c : cases) {
    try {
      // Parsing the pieces and building the course both happen inside the try, so a refusal from
      // either step is caught.
      levelgen::CourseBuilder(Course(c.pieces, c.laps), "Levels/Level01").build();
      // Reached only when nothing was thrown. It records a failure without stopping, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted, expected: " << c.reason;
    } catch (const levelgen::SpecError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what() << "\nexpected: " << c.reason;
    }
  }
}

// A content folder with the descriptions a test writes, generated whole.
class LevelSet : public ::testing::Test {
 protected:
  // Runs before each test in a fresh fixture, leaving a small set that is accepted as it stands.
  // Tests then overwrite single files, so a refusal comes from what they changed. level01 and
  // mega01 share a number and have equally many starts, which the generator demands.
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "levels");
    write("scene.json", R"({"objects": [{"name": "RaceManager", "components": [{"type": "LevelsManager"}]}]})");
    write("cars.json", R"({"cars": [{"name": "Car1", "paint": "#ff0000"}]})");
    write("free.json", R"({"title": "Arena", "features": ["kicker x=0 z=60"], "tour": [[0, 100], [50, 100]]})");
    write("level01.json", Level(2));
    write("mega01.json", Level(2));
  }
  // extra is spliced in right after the number of starts, so it must be empty or begin with a
  // comma, as in , "survival": true.
  static std::string Level(int starts, const std::string& extra = "") {
    return R"({"title": "T", "starts": )" + std::to_string(starts) + extra + R"(, "course": ["straight 40", "gate", "straight 20", "finish"]})";
  }
  // Replaces a file of the same name. The stream is a temporary that closes at the end of the
  // statement, so the text is on disk before Generate reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir.path() / "levels" / name) << text; }
  // Generates the whole set anew on each call and returns the reason for a refusal, or "" if it
  // was accepted. Exceptions other than SpecError pass through and fail the test.
  std::string error() {
    try {
      levelgen::Generate(dir.path());
    } catch (const levelgen::SpecError& e) {
      return e.what();
    }
    return "";
  }
  TempDir dir;
};

TEST_F(LevelSet, TheSceneListsEveryCourseInTheLevelsManagerAndCarriesTheCarsAndAssets) {
  auto files = levelgen::Generate(dir.path());
  Json scene = Json::parse(files.at("scenes/Crash_Arena_Env.json"));
  const Json& manager = scene["objects"][0]["components"][0];
  EXPECT_EQ(manager["Levels"], Json::array({"Levels/Level01"}));
  EXPECT_EQ(manager["MegaLevels"], Json::array({"MegaLevels/Mega01"}));
  EXPECT_EQ(manager["freeModeSpawnPoint"], "FreeMode/SpawnPoint");
  // The scene keeps its top nodes in a list called "objects", while Find goes down through
  // "children"; the wrapper node lets it search them.
  Json root = Json::object();
  root["children"] = scene["objects"];
  EXPECT_EQ(Find(root, "FreeMode/Tour")->at("children").size(), 2u);
  // A course keeps its settings and start points in the scene; the rest is
  // its own scene part, built when it switches on.
  for (const std::string path : {"Levels/Level01", "MegaLevels/Mega01"}) {
    const Json* course = Find(root, path);
    ASSERT_TRUE(course) << path;
    EXPECT_TRUE(Find(*course, "Starts/Start1")) << path;
    EXPECT_FALSE(Find(*course, "Checkpoints")) << path;
    // Only the last name of the path is kept: "Levels/Level01" becomes "Crash_Arena_Env/Level01".
    std::string part = "Crash_Arena_Env/" + path.substr(path.find('/') + 1);
    const Json* lazy = ComponentOf(*course, "LazyChildren");
    ASSERT_TRUE(lazy) << path;
    EXPECT_EQ((*lazy)["file"], part);
    EXPECT_EQ(course->at("components").back(), *lazy) << "the course's own settings wake before its content";
    Json content = Json::object();
    // The part file is a scene of its own with an "objects" list, so it gets the same wrapper.
    content["children"] = Json::parse(files.at("scenes/" + part + ".json"))["objects"];
    EXPECT_TRUE(Find(content, "Checkpoints/Finish")) << part;
    EXPECT_FALSE(Find(content, "Starts")) << part;
  }

  Json car = Json::parse(files.at("prefabs/Car1.json"));
  EXPECT_EQ(car["tag"], "PlayerMain");
  EXPECT_EQ((*Find(car, "Body"))["tag"], "PlayerCollider");
  EXPECT_EQ((*Find(car, "FL"))["tag"], "PlayerCollider");
  EXPECT_TRUE(ComponentOf(car, "CarController") && ComponentOf(car, "Rigidbody"));
  for (const char* f : {"meshes/Wedge.json", "meshes/WedgeUnderDeck.json", "textures/MegaRamp1.png", "textures/MegaBase3.png"}) EXPECT_TRUE(files.count(f)) << f;
  // The same descriptions give the same bytes, so the committed scene can be checked.
  EXPECT_EQ(levelgen::Generate(dir.path()), files);
}

TEST_F(LevelSet, AMissionReadsInBothLanguages) {
  write("mega01.json", Level(2, R"(, "story": "Climb.", "zh": {"title": "塔", "story": "爬上去。"})"));
  Json scene = Json::parse(levelgen::Generate(dir.path()).at("scenes/Crash_Arena_Env.json"));
  Json root = Json::object();
  root["children"] = scene["objects"];
  const Json* text = Find(root, "MegaLevels/Mega01/StoryCamera/MissionText/Panel/Text");
  ASSERT_TRUE(text);
  const Json* words = ComponentOf(*text, "LocalizedText");
  ASSERT_TRUE(words);
  // The prefix and number come from the generator, the title "T" from Level(), and a line break
  // parts the title from the story. The Chinese text has a prefix of its own.
  EXPECT_EQ((*words)["en"], "MEGA 1: T\nClimb.");
  EXPECT_EQ((*words)["zh"], "超级坡道 1：塔\n爬上去。");
}

// The steps build on one another: files stay as the last step left them, so each fault must be put
// right before the next is tried, or the wrong reason may come up.
TEST_F(LevelSet, ListsThatDoNotMatchAreRefused) {
  write("mega01.json", Level(2, R"(, "story": "x")"));
  EXPECT_NE(error().find("needs its Chinese"), std::string::npos) << error();
  write("mega01.json", Level(2, R"(, "story": "x", "zh": {"title": "T", "story": "x", "tale": "y"})"));
  EXPECT_NE(error().find("unknown key \"zh.tale\""), std::string::npos) << error();
  // Makes the mission valid again, so that the next refusal is about the starts: level01 now has
  // three and mega01 only two.
  write("mega01.json", Level(2, R"(, "story": "x", "zh": {"title": "T", "story": "x"})"));
  write("level01.json", Level(3));
  EXPECT_NE(error().find("fewer start points"), std::string::npos) << error();
  write("level01.json", Level(2));
  write("mega02.json", Level(2));
  EXPECT_NE(error().find("no level with its number"), std::string::npos) << error();
  // mega02 still has no partner here, yet the gap in the level numbers is what gets reported.
  write("level03.json", Level(2));
  EXPECT_NE(error().find("level2 is missing"), std::string::npos) << error();
  // Both extra files have to go before the set is valid again.
  std::filesystem::remove(dir.path() / "levels" / "level03.json");
  std::filesystem::remove(dir.path() / "levels" / "mega02.json");
  write("level01.json", Level(2, R"(, "survival": true)"));
  EXPECT_NE(error().find("must be timed"), std::string::npos) << error();
  write("level01.json", Level(2));
  write("free.json", R"({"title": "Arena", "features": ["kicker x=0 z=10"]})");
  EXPECT_NE(error().find("too near the start line"), std::string::npos) << error();
  // An empty list of features is accepted, and so is leaving out the tour.
  write("free.json", R"({"title": "Arena", "features": []})");
  EXPECT_EQ(error(), "");
  // The tail of a description, closing brace included, shared by the two grid sizes tried below.
  const std::string lap = R"(, "laps": 2, "course": ["straight 40", "gate", "turn 180 r=30", "gate", "straight 80", "gate", "turn 180 r=30", "straight 40"]})";
  write("level01.json", R"({"title": "T", "opponents": 8)" + lap);
  EXPECT_NE(error().find("\"opponents\" 0 to 7"), std::string::npos) << error();
  // Seven is the largest number accepted; with the player that makes the eight.
  write("level01.json", R"({"title": "T", "opponents": 7)" + lap);
  EXPECT_EQ(error(), "") << "a grid of eight";
  write("level01.json", Level(2));
  // A file in the folder whose name fits none of the known kinds is refused, not skipped.
  write("extra.json", "{}");
  EXPECT_NE(error().find("expected a name levelNN.json"), std::string::npos) << error();
}

}  // namespace
