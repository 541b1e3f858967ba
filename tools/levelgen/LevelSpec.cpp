/*
 * Turns a level's JSON file into a LevelSpec, or throws a SpecError that says where the input is
 * wrong. ReadSpec takes the kind and number from the file name, then reads the fields and checks
 * them against each other. It hands each string of the piece list to ParsePiece, which splits it
 * into plain numbers and key=value pairs, holds these against the rule table and checks the sizes
 * last. Nothing is returned from a file that fails a check.
 */
#include "tools/levelgen/LevelSpec.h"

#include <charconv>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace levelgen {

namespace {

using nlohmann::json;

// What each kind of piece accepts: how many positional numbers and which keys.
struct KindRule {
  const char* kind;
  size_t maxArgs;
  std::set<std::string> keys;
};

// The table is built on the first call and never changed, so the pointers RuleFor hands out stay
// valid. ParsePiece refuses whatever is not listed here, so a new kind of piece or key has to be
// added to it first.
const std::vector<KindRule>& Rules() {
  static const std::vector<KindRule> rules = {
      {"straight", 1, {"x", "z", "yaw"}},
      {"turn", 1, {"r"}},
      {"kicker", 0, {"h", "l", "w", "x", "z", "yaw", "cam", "switch"}},
      {"tabletop", 0, {"h", "up", "top", "down", "w", "x", "z", "yaw", "cam", "switch"}},
      {"gate", 0, {}},
      {"timecheck", 0, {"x", "z", "yaw"}},
      {"finish", 0, {}},
      // Track objects (TrackObjects): they stand at the cursor or over the next `l` metres.
      {"healthkit", 0, {"side", "ahead", "amount", "x", "z", "yaw"}},
      {"hammers", 0, {"n", "l", "w"}},
      {"punches", 0, {"n", "l", "w", "reach", "speed", "manual", "ahead"}},
      {"props", 0, {"n", "side", "ahead", "x", "z", "yaw"}},
      {"switcher", 0, {"car"}},
      {"sign", 0, {"side", "ahead", "x", "z", "yaw"}},
      {"birds", 0, {"n", "side", "ahead", "x", "z", "yaw"}},
      {"starthider", 0, {"ahead"}},
      {"wind", 0, {"s", "l", "dir", "x", "z", "yaw"}},
  };
  return rules;
}

const KindRule* RuleFor(const std::string& kind) {
  for (const KindRule& r : Rules())
    if (kind == r.kind) return &r;
  return nullptr;
}

double Number(const std::string& s, const std::string& where) {
  double v = 0;
  // from_chars stops at the first character that doesn't fit, so the end is compared too: "40"
  // passes, "40m" is refused rather than read as 40. It takes no leading plus sign and ignores the
  // locale.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw SpecError(where + ": expected a number, got \"" + s + "\"");
  return v;
}

template <class T>
T Optional(const json& j, const char* key, T fallback, const std::string& file) {
  // Only an absent key gets the fallback. A key that is present with a value that can't be
  // converted, such as null for a string, is an error.
  if (!j.contains(key)) return fallback;
  try {
    return j.at(key).get<T>();
  } catch (const json::exception&) {
    throw SpecError(file + ": \"" + key + "\" has the wrong type");
  }
}

void RequirePositive(double v, const std::string& what, const std::string& where) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with zero
  // and negatives.
  if (!(v > 0)) throw SpecError(where + ": " + what + " must be positive");
}

// Sizes that make no course: caught here, where the file can be named.
void CheckPiece(const Piece& p, const std::string& where) {
  if (p.kind == "straight") RequirePositive(p.arg(0, 0), "the length", where);
  if (p.kind == "turn") {
    // The sign is free, so -90 and 90 both pass; only the size of the angle is limited.
    if (p.arg(0, 0) == 0 || std::abs(p.arg(0, 0)) > 180) throw SpecError(where + ": the angle must be non-zero, at most 180");
    // An omitted radius is checked as 30 and passes. That value is not stored in the piece, so
    // code that reads r later has to give its own fallback.
    RequirePositive(p.get("r", 30), "the radius r", where);
  }
  // Only keys that were given are checked, so leaving one out is no error. Offsets and directions
  // such as x, z and yaw are not in this list and may be zero or negative.
  for (const char* k : {"h", "l", "w", "up", "top", "down", "n"})
    if (p.keys.count(k)) RequirePositive(p.keys.at(k), std::string("\"") + k + "\"", where);
}

}  // namespace

double Piece::get(const std::string& key, double fallback) const {
  auto it = keys.find(key);
  return it == keys.end() ? fallback : it->second;
}

double Piece::arg(size_t i, double fallback) const { return i < args.size() ? args[i] : fallback; }

Piece ParsePiece(const std::string& text, const std::string& where) {
  Piece p;
  p.text = text;
  std::istringstream in(text);
  std::string word;
  in >> p.kind;
  // Empty text leaves the kind empty, which matches no rule and so ends in the unknown-piece
  // error.
  const KindRule* rule = RuleFor(p.kind);
  if (!rule) {
    std::string kinds;
    for (const KindRule& r : Rules()) kinds += std::string(kinds.empty() ? "" : ", ") + r.kind;
    throw SpecError(where + ": unknown piece \"" + p.kind + "\" (pieces: " + kinds + ")");
  }
  while (in >> word) {
    // A word without "=" is a plain number, any other is split at its first "=". "turn 90 r=20"
    // gives args {90} and keys {r: 20}; "r=" fails in Number, since its value is empty.
    size_t eq = word.find('=');
    if (eq == std::string::npos) {
      p.args.push_back(Number(word, where));
      continue;
    }
    std::string key = word.substr(0, eq);
    if (!rule->keys.count(key)) throw SpecError(where + ": \"" + p.kind + "\" takes no \"" + key + "\"");
    if (p.keys.count(key)) throw SpecError(where + ": \"" + key + "\" given twice");
    p.keys[key] = Number(word.substr(eq + 1), where);
  }
  if (p.args.size() > rule->maxArgs)
    throw SpecError(where + ": \"" + p.kind + "\" takes " + std::to_string(rule->maxArgs) + " plain number(s)");
  // Checked before CheckPiece, so a missing number is reported as missing and not as a length or
  // angle of zero.
  if ((p.kind == "straight" || p.kind == "turn") && p.args.empty()) throw SpecError(where + ": \"" + p.kind + "\" needs its length or angle");
  CheckPiece(p, where);
  return p;
}

LevelSpec ReadSpec(const std::filesystem::path& file) {
  LevelSpec s;
  // This path is only the label that starts the error messages; the file is opened through the
  // path passed in.
  s.file = "content/levels/" + file.filename().string();
  std::string stem = file.stem().string();
  std::smatch m;
  // The whole stem has to match, with exactly two digits: "level07" gives kind Level and number 7,
  // while "level7" and "level007" are refused.
  static const std::regex numbered("(level|mega)([0-9]{2})");
  if (std::regex_match(stem, m, numbered)) {
    s.kind = m[1] == "level" ? LevelSpec::Kind::Level : LevelSpec::Kind::Mega;
    s.number = std::stoi(m[2]);
    if (s.number < 1) throw SpecError(s.file + ": level numbers start at 01");
  } else if (stem == "free") {
    s.kind = LevelSpec::Kind::Free;
  } else {
    throw SpecError(s.file + ": expected a name levelNN.json, megaNN.json or free.json");
  }

  std::ifstream in(file);
  if (!in) throw SpecError(s.file + ": cannot be read");
  json j;
  try {
    j = json::parse(in);
  } catch (const json::parse_error& e) {
    throw SpecError(s.file + ": " + e.what());
  }
  static const std::set<std::string> known = {"title", "time", "timed", "survival", "starts", "story",
                                              "laps", "opponents", "rain", "course", "features", "tour", "zh"};
  if (!j.is_object()) throw SpecError(s.file + ": expected a JSON object");
  // Unknown keys are errors, so a misspelt optional key can't silently leave its default in force.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) throw SpecError(s.file + ": unknown key \"" + it.key() + "\"");

  s.title = Optional<std::string>(j, "title", "", s.file);
  s.time = Optional<float>(j, "time", 120.0f, s.file);
  s.timed = Optional<bool>(j, "timed", false, s.file);
  s.survival = Optional<bool>(j, "survival", false, s.file);
  s.starts = Optional<int>(j, "starts", 2, s.file);
  // Set only when the key is present, because the check below asks for the Chinese texts only of
  // levels that have a story.
  if (j.contains("story")) s.story = Optional<std::string>(j, "story", "", s.file);
  if (j.contains("zh")) {
    if (!j["zh"].is_object()) throw SpecError(s.file + ": \"zh\" must be an object of \"title\" and \"story\"");
    for (auto it = j["zh"].begin(); it != j["zh"].end(); ++it)
      if (it.key() != "title" && it.key() != "story") throw SpecError(s.file + ": unknown key \"zh." + it.key() + "\"");
    s.titleZh = Optional<std::string>(j["zh"], "title", "", s.file);
    s.storyZh = Optional<std::string>(j["zh"], "story", "", s.file);
  }
  s.laps = Optional<int>(j, "laps", 0, s.file);
  s.opponents = Optional<int>(j, "opponents", 0, s.file);
  s.rain = Optional<bool>(j, "rain", false, s.file);

  if (s.title.empty()) throw SpecError(s.file + ": \"title\" is missing");
  if (s.story && (s.titleZh.empty() || s.storyZh.empty()))
    throw SpecError(s.file + ": a level with a \"story\" needs its Chinese \"zh\": {\"title\", \"story\"}");
  if (!(s.time > 0)) throw SpecError(s.file + ": \"time\" must be positive");
  if (s.survival && !s.timed) throw SpecError(s.file + ": a survival mission must be timed");
  if (s.starts < 2 || s.starts > 4) throw SpecError(s.file + ": \"starts\" must be 2 to 4");
  if (s.laps < 0 || s.opponents < 0 || s.opponents > LevelSpec::kMaxOpponents)
    throw SpecError(s.file + ": \"laps\" >= 0, \"opponents\" 0 to " + std::to_string(LevelSpec::kMaxOpponents));
  // Opponents need at least one lap; laps without opponents are accepted.
  if (s.opponents > 0 && s.laps == 0) throw SpecError(s.file + ": opponents race only in a lap race");

  // Both names are known keys in any file, but the kind decides which list is required and read.
  const char* listKey = s.kind == LevelSpec::Kind::Free ? "features" : "course";
  if (!j.contains(listKey) || !j[listKey].is_array())
    throw SpecError(s.file + ": \"" + listKey + "\" must be a list of pieces");
  for (size_t i = 0; i < j[listKey].size(); ++i) {
    const json& e = j[listKey][i];
    // Pieces are counted from 1 in messages, so index 0 is reported as piece 1.
    std::string where = s.file + ": " + listKey + " piece " + std::to_string(i + 1);
    if (!e.is_string()) throw SpecError(where + ": expected a string such as \"straight 40\"");
    s.pieces.push_back(ParsePiece(e.get<std::string>(), where + " (\"" + e.get<std::string>() + "\")"));
  }
  if (j.contains("tour")) {
    if (s.kind != LevelSpec::Kind::Free) throw SpecError(s.file + ": only the free-driving area has a \"tour\"");
    try {
      // at() throws when a point is no array or has fewer than two entries, which the handler
      // below turns into a SpecError; entries after the second are ignored.
      for (const json& point : j["tour"]) s.tour.emplace_back(point.at(0).get<double>(), point.at(1).get<double>());
    } catch (const json::exception&) {
      throw SpecError(s.file + ": \"tour\" is a list of [x, z] points");
    }
  }
  return s;
}

}  // namespace levelgen
