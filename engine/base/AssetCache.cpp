#include "engine/base/AssetCache.h"

namespace ca {
namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

std::filesystem::path ContentFolder() { return Folder(); }

void SetContentFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

std::filesystem::path FindAssetFile(const std::string& folder, const std::string& name, const std::string& extension) {
  std::filesystem::path dir = ContentFolder();
  // A name is a file name, never a path: "../x" or "a/b" cannot reach outside the folder.
  if (dir.empty() || name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    return {};
  std::filesystem::path file = dir / folder / (name + extension);
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path{};
}

}  // namespace ca
