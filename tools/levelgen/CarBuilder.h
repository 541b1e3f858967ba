#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace levelgen {

// The cars, from content/levels/cars.json: each entry gives a body, wheels,
// engine and handling in a few numbers, and becomes a prefab under
// content/prefabs/ with its body, cabin, four wheel colliders with their
// models, rigid body, car controller, destruction parts and sounds. Player cars
// carry the tags the race recognises them by ("PlayerMain" on the root,
// "PlayerCollider" on the body and wheels); opponents carry "AICarCollider"
// and a computer driver. Returns the files by name relative to the content
// folder. Throws SpecError.
std::map<std::string, std::string> BuildCars(const std::filesystem::path& file);

}  // namespace levelgen
