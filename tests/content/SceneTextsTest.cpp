// Every text the player reads in the game's scenes comes from the string
// table: a Text holding words carries a LocalizedText, and every key named
// exists. Figures and symbols (a price, "<", "II") need no entry.
#include <gtest/gtest.h>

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
  for (const char* scene : {"UIScene", "Crash_Arena_Env"}) {
    std::ifstream in(std::string(CA_CONTENT_DIR) + "/scenes/" + scene + ".json");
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
