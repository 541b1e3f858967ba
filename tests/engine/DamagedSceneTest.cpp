// Damaged scene and prefab files: numbers out of range, folders where files
// belong, nesting deep enough to exhaust the stack, and physics settings the
// simulation cannot hold all fail the load with the file, the place and what
// was expected, and leave nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  // The room is reserved once because the strings get long: 20,000 copies of the 27 characters
  // that open a level are 540,000.
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// 20,000 objects, each the only child of the one before.
std::string DeepChildren() {
  const int n = 20000;
  // With n = 2 this gives two objects named N, one inside the other, around a Leaf. The closing
  // run has to match the opening one, or the load would fail on syntax instead of on depth.
  return "[" + Repeat(R"({"name": "N", "children": [)", n) + R"({"name": "Leaf"})" + Repeat("]}", n) + "]";
}

// Wraps the components in a single object named A, which is why the expected messages speak of
// object "A" and objects[0].components[0].
std::string Components(const std::string& components) { return R"([{"name": "A", "components": [)" + components + "]}]"; }

struct Case {
  const char* what;
  std::function<std::string(TempContent&)> plant;  // writes the content, returns the scene to load
  // Each of these has to appear somewhere in the message; their order does not matter.
  std::vector<std::string> mentions;
};

std::function<std::string(TempContent&)> Objects(std::string objects) {
  // The string is captured by value because the returned function runs long after the parameter is
  // gone.
  return [objects](TempContent& c) {
    c.scene("Bad", R"({"objects": )" + objects + "}");
    return std::string("Bad");
  };
}

TEST(DamagedScene, EveryDamagedFileFailsTheLoadWithTheFileThePlaceAndWhatWasExpected) {
  // The numbers are picked to be caught at different depths. 1e999 is beyond a double, so it fails
  // by its place in the file. 1e39 fits a double but not a float, whose largest value is about
  // 3.4e38, so it fails by object and setting. 1e38 fits a float too, and only the range of the
  // setting itself stops it.
  const Case cases[] = {
      {"a number beyond a double", Objects(Components(R"({"type": "Spy", "speed": 1e999})")),
       {"Bad.json", "objects[0].components[0].speed", "1e999", "out of range"}},
      {"a number beyond a double in a prefab",
       [](TempContent& c) {
         // The message has to lead from the scene and its object to the prefab file and there to
         // position[1], the second of the three numbers.
         c.prefab("Far", R"({"name": "Far", "position": [0, -1e999, 0]})");
         c.scene("Bad", R"({"objects": [{"prefab": "Far", "name": "F"}]})");
         return std::string("Bad");
       },
       {"Bad.json", "object \"F\"", "Far.json", "position[1]", "out of range"}},
      {"a number beyond a float", Objects(Components(R"({"type": "Spy", "speed": 1e39})")),
       {"object \"A\"", "setting \"speed\"", "a float can hold"}},
      {"a folder in place of the scene",
       [](TempContent& c) {
         // The folder carries the very name the scene file would have, so a check that the path
         // exists would not be enough to tell them apart.
         std::filesystem::create_directories(c.dir() / "scenes" / "Bad.json");
         return std::string("Bad");
       },
       {"Bad.json", "is a folder, expected a JSON file"}},
      {"a folder in place of a prefab",
       [](TempContent& c) {
         std::filesystem::create_directories(c.dir() / "prefabs" / "Gone.json");
         c.scene("Bad", R"({"objects": [{"prefab": "Gone", "name": "G"}]})");
         return std::string("Bad");
       },
       {"Bad.json", "object \"G\"", "Gone.json", "is a folder"}},
      {"prefabs of ten copies of prefabs, eight deep",
       [](TempContent& c) {
         // P0 to P6 hold ten copies of the next prefab and P7 holds none. Fully expanded that is 1
         // + 10 + ... + 10,000,000 = 11,111,111 objects out of eight small files. The limit is
         // passed at P5, where the sum reaches 111,111.
         for (int level = 0; level < 8; ++level) {
           std::string children;
           // Only the copies after the first get a comma in front, and the last level gets no
           // copies, so its children array is empty.
           for (int i = 0; i < 10 && level < 7; ++i) children += std::string(i ? "," : "") + R"({"prefab": "P)" + std::to_string(level + 1) + R"("})";
           c.prefab("P" + std::to_string(level), R"({"name": "P", "children": [)" + children + "]}");
         }
         c.scene("Bad", R"({"objects": [{"prefab": "P0"}]})");
         return std::string("Bad");
       },
       {"Bad.json", "more than 100000 objects once prefabs are expanded"}},
      {"20,000 levels of children", Objects(DeepChildren()), {"Bad.json", "nested more than 128 levels deep", "children"}},
      {"100,000 nested arrays in a setting",
       Objects(Components(R"({"type": "Spy", "list": )" + Repeat("[", 100000) + Repeat("]", 100000) + "}")),
       {"Bad.json", "objects[0].components[0].list", "nested more than 128 levels deep"}},
      {"mass 0", Objects(Components(R"({"type": "Rigidbody", "mass": 0})")),
       {"object \"A\"", "Rigidbody: setting \"mass\"", "expected a number above 0 and at most 1e+06, got 0"}},
      {"a negative mass", Objects(Components(R"({"type": "Rigidbody", "mass": -5})")), {"setting \"mass\"", "got -5"}},
      {"mass 1e38", Objects(Components(R"({"type": "Rigidbody", "mass": 1e38})")), {"setting \"mass\"", "got 1e+38"}},
      {"wheel radius 0", Objects(Components(R"({"type": "WheelCollider", "radius": 0})")),
       {"WheelCollider: setting \"radius\"", "above 0 and at most 100"}},
      {"a negative wheel radius", Objects(Components(R"({"type": "WheelCollider", "radius": -0.4})")),
       {"setting \"radius\"", "got -0.4"}},
      {"an infinite wheel radius", Objects(Components(R"({"type": "WheelCollider", "radius": 1e300})")),
       {"setting \"radius\"", "a float can hold"}},
      {"a box collider of 1e38", Objects(Components(R"({"type": "BoxCollider", "size": [1, 1e38, 1]})")),
       {"BoxCollider: setting \"size\"", "expected numbers from 0 to 100000, got 1e+38"}},
      {"a sphere collider of 1e38", Objects(Components(R"({"type": "SphereCollider", "radius": 1e38})")),
       {"SphereCollider: setting \"radius\"", "got 1e+38"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Content and engine are new for each case, so the object count below speaks of this load
    // alone. The engine is declared later and so goes first, while its folder is still there.
    TempContent content;
    content.file("scenes/build.json", R"({"scenes": ["Bad"]})");
    std::string scene = c.plant(content);
    Engine engine{Engine::Settings{content.dir()}};
    // Stays as it is when the load throws nothing, so the checks below then fail and show that the
    // scene loaded.
    std::string message = "(loaded)";
    try {
      engine.scenes().loadNow(scene);
    } catch (const SceneError& e) {
      message = e.what();
    }
    for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << message.substr(0, 400) << "\nlacks: " << m;
    // Matters most for the deep cases, where the damaged value alone runs to 200,000 brackets.
    EXPECT_LT(message.size(), 1000u) << "the message quotes the file whole";
    EXPECT_EQ(engine.objectCount(), 0u) << "nothing of a failed load stays";
  }
}

TEST(DamagedScene, NestingARealSceneReachesStillLoads) {
  // 60 levels of children: four times what the race scene needs.
  TempContent content;
  // Each level adds a brace and a bracket. With the outer brace, the objects array and the Leaf,
  // the file nests 2 + 2 * 60 + 1 = 123 deep, just inside the 128 allowed.
  const int n = 60;
  content.scene("Deep", R"({"objects": [)" + Repeat(R"({"name": "N", "children": [)", n) + R"({"name": "Leaf"})" +
                            Repeat("]}", n) + "]}");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("Deep");
  // The 60 nested objects and the Leaf.
  EXPECT_EQ(engine.objectCount(), static_cast<size_t>(n + 1));
}

}  // namespace
