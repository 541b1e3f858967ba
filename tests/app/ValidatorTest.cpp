// `crash-arena validate`: a line per level, a closing count, and the exit
// code; bad level data is named before anything is driven.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/Program.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

json* Child(json& node, const std::string& name) {
  for (json& c : node["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

json* Component(json& node, const std::string& type) {
  for (json& c : node["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

json* Root(json& scene, const std::string& name) {
  for (json& o : scene["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

// A scene file of the content, read, changed by `edit` and written back.
template <class Edit>
void EditScene(const std::filesystem::path& file, Edit edit) {
  json scene = json::parse(std::ifstream(file));
  edit(scene);
  std::ofstream(file) << scene.dump();
}

TEST(Validate, DrivesEachChosenLevelAndCountsTheResults) {
  ProgramResult r = RunProgram("validate --mode LEVEL --level 1 --level 6");
  EXPECT_EQ(r.code, 0) << r.out << r.why();
  EXPECT_NE(r.out.find("SCENE     ok  15 levels, 15 mega levels"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("LEVEL  1  finished  time "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("LEVEL  6  finished  time "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("stars 3"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("LEVEL  2"), std::string::npos) << "only the chosen numbers";
  EXPECT_NE(r.out.find("\n3 passed, 0 failed\n"), std::string::npos) << r.out;
  // Runs that pass log no error: the ads the menus and the result screen ask for are answered.
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

TEST(Validate, BadLevelDataFailsWithTheReasonAndExitsWithOne) {
  TempDir dir;
  std::filesystem::path content = dir / "content";
  std::filesystem::copy(CA_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::filesystem::path scenes = content / "scenes";
  // Level 1's finish no longer finishes; level 3 loses its start checkpoint
  // (both in the courses' own scene parts); mega 2 keeps one start point.
  EditScene(scenes / "Crash_Arena_Env" / "Level01.json", [](json& part) {
    (*Component(*Child(*Root(part, "Checkpoints"), "Finish"), "CheckPoint"))["isFinishPoint"] = false;
  });
  EditScene(scenes / "Crash_Arena_Env" / "Level03.json", [](json& part) {
    (*Component(*Child(*Root(part, "Checkpoints"), "CP01"), "CheckPoint"))["isStartPoint"] = false;
  });
  EditScene(scenes / "Crash_Arena_Env.json", [](json& scene) {
    json* mega2 = Child(*Root(scene, "MegaLevels"), "Mega02");
    (*Component(*mega2, "Level"))["LastKnownPosition"] = json::array({"MegaLevels/Mega02/Starts/Start1"});
  });

  std::string base = "--content '" + content.string() + "' validate ";
  ProgramResult levels = RunProgram(base + "--mode LEVEL --level 1 --level 3");
  EXPECT_EQ(levels.code, 1);
  EXPECT_NE(levels.out.find("LEVEL  1  FAILED  bad data: the next point of \"Finish\" is not a checkpoint"), std::string::npos)
      << levels.out;
  EXPECT_NE(levels.out.find("LEVEL  3  FAILED  bad data: \"Level03\" has 0 start checkpoints, expected one"), std::string::npos)
      << levels.out;
  EXPECT_NE(levels.out.find("\n1 passed, 2 failed\n"), std::string::npos) << levels.out;

  ProgramResult megas = RunProgram(base + "--mode MEGA --level 2");
  EXPECT_EQ(megas.code, 1);
  EXPECT_NE(megas.out.find("MEGA   2  FAILED  bad data: MegaLevels entry \"Mega02\" has 1 start points, fewer than two"),
            std::string::npos)
      << megas.out;
  EXPECT_NE(megas.out.find("fewer start points than Levels entry \"Level02\""), std::string::npos) << megas.out;
}

TEST(Validate, AnUnknownModeIsABadCommandLine) { EXPECT_EQ(RunProgram("validate --mode SOMETIMES").code, 2); }

}  // namespace
