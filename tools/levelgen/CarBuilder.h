#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace levelgen {

// The cars, from content/levels/cars.json: each entry gives a body, wheels,
// engine and handling in a few numbers, and becomes a prefab under
// content/prefabs/ with its collision body, its drawn shell, cabin and brake
// lights (meshes under content/meshes/, shaped by "shape" and painted in
// "paint"), four wheel colliders with their skid sources and wheel models,
// rigid body, car controller, destruction parts, sounds, brake-light switch
// and start smoke. Player cars
// carry the tags the race recognises them by ("PlayerMain" on the root,
// "PlayerCollider" on the body and wheels); opponents carry "AICarCollider"
// and a computer driver. Returns the files by name relative to the content
// folder. Throws SpecError.
std::map<std::string, std::string> BuildCars(const std::filesystem::path& file);

}  // namespace levelgen
