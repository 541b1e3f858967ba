#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace levelgen {

// Everything levelgen writes, by file name relative to the content folder:
// the race scene (content/levels/scene.json with every course from
// content/levels/ added and listed in its LevelsManager; a course's bulk in a
// scene part of its own, scenes/Crash_Arena_Env/NAME.json), the car prefabs of
// content/levels/cars.json, the wedge mesh and the generated textures. Throws SpecError.
std::map<std::string, std::string> Generate(const std::filesystem::path& contentDir);

}  // namespace levelgen
