#pragma once
#include <map>
#include <string>

namespace levelgen {

// The menu scene's generated pictures, as PNG bytes by file name relative to
// the content folder: the three promoted games' icons, the earned and empty
// level stars, and the chosen and unchosen looks of the settings' choices.
std::map<std::string, std::string> GenerateMenuPictures();

}  // namespace levelgen
