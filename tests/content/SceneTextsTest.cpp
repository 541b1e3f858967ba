// Every text the player reads in the game's scenes comes from the string
// table: a Text holding words carries a LocalizedText, and every key named
// exists. Figures and symbols (a price, "<", "II") need no entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/StringTable.h"

using nlohmann::json;

namespace {

// Letters in either script: ASCII letters, or any multi-byte UTF-8 character.
bool HasWords(const std::string& text) {
  for (unsigned char c : text)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

void Check(const json& object, const std::string& path, std::vector<std::string>& problems) {
  const json* text = nullptr;
  const json* key = nullptr;
  static const json none = json::array();
  const json& components = object.contains("components") ? object["components"] : none;
  for (const json& c : components) {
    if (c.value("type", "") == "Text") text = &c;
    if (c.value("type", "") == "LocalizedText") key = &c;
  }
  // A text of the scene's own (a level's mission) carries its words in both languages instead of a key.
  const bool ownWords = key && key->value("key", "").empty() && !key->value("zh", "").empty() && !key->value("en", "").empty();
  if (key && !ownWords && !ca::StringTable::Has(key->value("key", "")))
    problems.push_back(path + ": no entry \"" + key->value("key", "") + "\"");
  if (key && !text) problems.push_back(path + ": a LocalizedText without a Text");
  if (text && !key && HasWords(text->value("text", ""))) problems.push_back(path + ": literal text \"" + text->value("text", "") + "\"");
  const json& children = object.contains("children") ? object["children"] : none;
  for (const json& child : children) Check(child, path + "/" + child.value("name", "?"), problems);
}

TEST(SceneTexts, EveryWordThePlayerReadsInBothScenesComesFromTheStringTable) {
  const std::filesystem::path scenes = std::filesystem::path(CA_CONTENT_DIR) / "scenes";
  std::vector<std::filesystem::path> files = {scenes / "UIScene.json", scenes / "Crash_Arena_Env.json"};
  // The race scene's courses, each in a scene part of its own.
  std::vector<std::filesystem::path> parts;
  for (const auto& entry : std::filesystem::directory_iterator(scenes / "Crash_Arena_Env")) parts.push_back(entry.path());
  std::sort(parts.begin(), parts.end());
  EXPECT_GE(parts.size(), 30u);
  files.insert(files.end(), parts.begin(), parts.end());
  for (const std::filesystem::path& scene : files) {
    std::ifstream in(scene);
    json j = json::parse(in);
    std::vector<std::string> problems;
    for (const json& o : j["objects"]) Check(o, o.value("name", "?"), problems);
    EXPECT_TRUE(problems.empty()) << scene << ":\n" << [&] {
      std::string all;
      for (const std::string& p : problems) all += "  " + p + "\n";
      return all;
    }();
  }
}

}  // namespace
