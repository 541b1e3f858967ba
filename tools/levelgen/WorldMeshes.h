#pragma once
#include <map>
#include <string>

namespace levelgen {

// The scenery's low-poly meshes, coloured by their vertices so one material
// draws them all: "Pine", "Oak", "Rock", and the gates' "Arch" (two posts and
// a beam over the unit square, to be scaled to the gate).
std::map<std::string, std::string> WorldMeshes();

}  // namespace levelgen
