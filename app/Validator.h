#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// `crash-arena validate`: checks each level's data in the loaded race scene,
// then drives it headless with the autopilot, one line per level (mode,
// number, finished or why not, time, stars, the best air-time score shown)
// and a closing "N passed, M failed". Every run starts from the default progress record in a temporary
// data folder, so the player's own save is never touched.
struct ValidateOptions {
  std::string mode = "all";  // LEVEL, MEGA, FREE or all
  std::vector<int> levels;   // only these level numbers; every one when empty
  std::optional<int> car;    // the garage car to drive; the record's choice when unset
  float freeSeconds = 30;    // how long the free-driving check drives
  std::string contentDir;
};

// 0 when every check passes, 1 otherwise.
int Validate(const ValidateOptions& options, std::ostream& out);

// Registers the subcommand; it reads the content folder from `contentDir`
// when it runs, and its exit status goes to `exitCode`.
void AddValidateCommand(CLI::App& app, const std::string& contentDir, int& exitCode);
