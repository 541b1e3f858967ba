#include "tools/levelgen/SceneAssembler.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "tools/levelgen/CarBuilder.h"
#include "tools/levelgen/CourseBuilder.h"
#include "tools/levelgen/LevelSpec.h"
#include "tools/levelgen/Meshes.h"
#include "tools/levelgen/SceneWriter.h"
#include "tools/levelgen/Textures.h"
#include "tools/levelgen/WorldMeshes.h"

namespace levelgen {

namespace {

constexpr const char* kTemplate = "scene.json";
constexpr const char* kCars = "cars.json";
constexpr const char* kScene = "scenes/Crash_Arena_Env.json";
const std::string kPartsFolder = "Crash_Arena_Env/";  // the courses' scene parts, under scenes/

std::string CourseName(const LevelSpec& s) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", s.number);
  return (s.kind == LevelSpec::Kind::Mega ? "Mega" : "Level") + std::string(buf);
}

// Both lists run 1..N without holes, every mega number has a level, and
// a mega course has at least as many start points as its level, since a
// replacement car takes the mega start point with the level's index.
void CheckLists(const std::vector<LevelSpec>& levels, const std::vector<LevelSpec>& megas, int frees) {
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].number != static_cast<int>(i + 1)) throw SpecError("content/levels: level" + std::to_string(i + 1) + " is missing");
  for (size_t i = 0; i < megas.size(); ++i) {
    const LevelSpec& m = megas[i];
    if (m.number != static_cast<int>(i + 1)) throw SpecError("content/levels: mega" + std::to_string(i + 1) + " is missing");
    if (m.number > static_cast<int>(levels.size())) throw SpecError(m.file + ": there is no level with its number");
    if (m.starts < levels[i].starts)
      throw SpecError(m.file + ": it has fewer start points than " + levels[i].file);
    if (m.isLapRace()) throw SpecError(m.file + ": the mega course has no lap races");
  }
  if (frees != 1) throw SpecError("content/levels: expected one free.json");
}

// Calls `visit` on every node of the tree that carries a component of `type`.
void ForEachWith(Json& nodes, const std::string& type, const std::function<void(Json& component)>& visit) {
  for (Json& n : nodes) {
    if (n.contains("components"))
      for (Json& c : n["components"])
        if (c["type"] == type) visit(c);
    if (n.contains("children")) ForEachWith(n["children"], type, visit);
  }
}

// A course keeps in the race scene what the scene reads of it while it is
// not driven: its Level settings, its start points (a MEGA run places the car
// by the level's) and its story camera (the mission panels); everything else
// goes to a scene part of its own, built when the course first switches on.
Json SplitCourse(Json course, const std::string& part, std::map<std::string, std::string>& out) {
  Json kept = Json::array(), deferred = Json::array();
  for (Json& child : Children(course))
    (child["name"] == "Starts" || child["name"] == "StoryCamera" ? kept : deferred).push_back(std::move(child));
  course["children"] = std::move(kept);
  Components(course).push_back({{"type", "LazyChildren"}, {"file", part}});
  out["scenes/" + part + ".json"] = WriteScene(deferred);
  return course;
}

Json ReadTemplate(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SpecError("content/levels/" + std::string(kTemplate) + ": cannot be read");
  try {
    Json j = Json::parse(in);
    if (!j.contains("objects") || !j["objects"].is_array()) throw SpecError("content/levels/scene.json: expected {\"objects\": [...]}");
    return j["objects"];
  } catch (const Json::parse_error& e) {
    throw SpecError("content/levels/scene.json: " + std::string(e.what()));
  }
}

}  // namespace

std::map<std::string, std::string> Generate(const std::filesystem::path& contentDir) {
  std::filesystem::path dir = contentDir / "levels";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json" && entry.path().filename() != kTemplate &&
        entry.path().filename() != kCars) files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  std::vector<LevelSpec> levels, megas;
  std::vector<LevelSpec> frees;
  for (const auto& f : files) {
    LevelSpec s = ReadSpec(f);
    (s.kind == LevelSpec::Kind::Level ? levels : s.kind == LevelSpec::Kind::Mega ? megas : frees).push_back(std::move(s));
  }
  CheckLists(levels, megas, static_cast<int>(frees.size()));

  std::map<std::string, std::string> out = GenerateTextures();
  Json levelRoot = Object("Levels"), megaRoot = Object("MegaLevels");
  Json levelRefs = Json::array(), megaRefs = Json::array();
  for (const LevelSpec& s : levels) {
    std::string path = "Levels/" + CourseName(s);
    CourseBuilder course(s, path);
    AddChild(levelRoot, SplitCourse(course.build(), kPartsFolder + CourseName(s), out));
    out.merge(std::map<std::string, std::string>(course.files()));
    levelRefs.push_back(path);
  }
  for (const LevelSpec& s : megas) {
    std::string path = "MegaLevels/" + CourseName(s);
    CourseBuilder course(s, path);
    AddChild(megaRoot, SplitCourse(course.build(), kPartsFolder + CourseName(s), out));
    out.merge(std::map<std::string, std::string>(course.files()));
    megaRefs.push_back(path);
  }
  CourseBuilder freeCourse(frees.front(), "FreeMode");
  Json free = freeCourse.build();
  out.merge(std::map<std::string, std::string>(freeCourse.files()));

  Json objects = ReadTemplate(dir / kTemplate);
  int managers = 0;
  ForEachWith(objects, "LevelsManager", [&](Json& m) {
    ++managers;
    m["Levels"] = levelRefs;
    m["MegaLevels"] = megaRefs;
    m["freeModeLevel"] = "FreeMode";
    m["freeModeSpawnPoint"] = "FreeMode/SpawnPoint";
  });
  if (managers != 1) throw SpecError("content/levels/scene.json: expected one LevelsManager, found " + std::to_string(managers));
  objects.push_back(std::move(levelRoot));
  objects.push_back(std::move(megaRoot));
  objects.push_back(std::move(free));

  out[kScene] = WriteScene(objects);
  out["meshes/Wedge.json"] = WedgeMesh();
  out["meshes/WedgeUnderDeck.json"] = WedgeMesh(true);
  out.merge(WorldMeshes());
  out.merge(BuildCars(dir / kCars));
  return out;
}

}  // namespace levelgen
