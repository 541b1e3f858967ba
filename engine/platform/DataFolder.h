#pragma once
#include <filesystem>
#include <string>

namespace ca {

// The per-user persistent data folder: $XDG_DATA_HOME/crash-arena, else
// ~/.local/share/crash-arena, unless set on the command line.
class DataFolder {
 public:
  static const std::filesystem::path& path();
  // Game code joins file names to this, as in persistentDataPath() + "/GameState.Gd".
  static std::string persistentDataPath() { return path().string(); }
  // Sets and creates the folder; false (and logged) when it cannot be created.
  static bool Set(const std::filesystem::path& folder);
  static std::filesystem::path Default();
};

}  // namespace ca
