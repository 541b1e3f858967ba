/*
 * Keeps one process-wide folder path, held in a function static that Set() writes and path()
 * reads. The default is looked up and created on the first path() call, so a Set() made earlier
 * keeps the environment from being consulted.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace ca {
namespace {
std::filesystem::path& current() {
  static std::filesystem::path p;
  return p;
}
}  // namespace

std::filesystem::path DataFolder::Default() {
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "crash-arena";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "crash-arena";
  return std::filesystem::current_path() / "crash-arena-data";
}

const std::filesystem::path& DataFolder::path() {
  if (current().empty()) Set(Default());
  return current();
}

bool DataFolder::Set(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Stored even when creation failed, so later path() calls return this folder and do not try to
  // create it again.
  current() = folder;
  if (ec) {
    Log::Error("cannot create the data folder " + folder.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace ca
