#pragma once
#include <map>
#include <string>

namespace levelgen {

// The generated pictures of the race scene, as PNG bytes by file name
// (relative to the content folder): the ground, road, ramp decks, start grid,
// the three pairs of mega-course textures and the result screen's stars.
std::map<std::string, std::string> GenerateTextures();

}  // namespace levelgen
