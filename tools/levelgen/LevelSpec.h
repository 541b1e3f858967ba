#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace levelgen {

// A description file that cannot be read; the message names the file and
// the piece.
class SpecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One piece of a course, written as a line such as "kicker h=2.5 l=10":
// a kind, positional numbers and named numbers.
struct Piece {
  std::string kind;
  std::vector<double> args;
  std::map<std::string, double> keys;
  std::string text;  // as written, for messages

  // Named number, or `fallback` when absent.
  double get(const std::string& key, double fallback) const;
  // Positional number `i`, or `fallback` when absent.
  double arg(size_t i, double fallback) const;
};

// A course described compactly in content/levels/NAME.json:
//   { "title": "First Flight", "time": 120, "timed": false, "survival": false,
//     "starts": 2, "story": "what the mission information says",
//     "zh": { "title": "...", "story": "..." },  (the title and story in Chinese)
//     "laps": 2, "opponents": 3, "rain": true,
//     "course": ["straight 40", "gate", "kicker h=2.5 l=10", ..., "finish"] }
// The free-driving area has "features" instead of "course": pieces placed
// with x=, z= and yaw= each, and a "tour": [[x, z], ...], the loop an
// autopilot drives there.
struct LevelSpec {
  enum class Kind { Level, Mega, Free };
  Kind kind = Kind::Level;
  int number = 0;  // 1-based; 0 for the free-driving area
  std::string file;
  std::string title;
  float time = 120;
  bool timed = false;
  bool survival = false;
  int starts = 2;
  std::optional<std::string> story;
  std::string titleZh, storyZh;  // required with a story: the mission shows in either language
  int laps = 0;       // 0: a course from start to finish; otherwise a closed lap
  static constexpr int kMaxOpponents = 7;  // a grid of eight cars with the player's
  int opponents = 0;  // computer drivers of a lap race
  bool rain = false;  // the day may turn rainy (a weather draw at the start)
  std::vector<Piece> pieces;
  std::vector<std::pair<double, double>> tour;  // free-driving area only

  bool isLapRace() const { return laps > 0; }
};

// Reads one description. The kind and number come from the file name:
// levelNN.json, megaNN.json or free.json.
LevelSpec ReadSpec(const std::filesystem::path& file);
// Parses one piece line; throws SpecError naming `where`.
Piece ParsePiece(const std::string& text, const std::string& where);

}  // namespace levelgen
