/*
 * Keeps the language and graphics choice in one process-wide object and mirrors it to a JSON file.
 * Load takes the file's bytes through Parse into Current(), or falls back to defaults, and then
 * hands the language to the string table. The setters change Current() first and then call Save,
 * which always writes the whole object, so the order matters.
 */
#include "core/GameSettings.h"

#include <optional>
#include <span>

#include <nlohmann/json.hpp>

#include "core/save/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/StateDump.h"

namespace ca {

namespace {

// The match is exact and case-sensitive, and the index found becomes the enum value: "high" at
// index 2 gives GraphicsQuality::high. The name list must therefore keep the enumerators' order.
std::optional<GraphicsQuality> ParseGraphics(const std::string& name) {
  for (size_t i = 0; i < std::size(EnumNames<GraphicsQuality>::names); ++i)
    if (name == EnumNames<GraphicsQuality>::names[i]) return static_cast<GraphicsQuality>(i);
  return std::nullopt;
}

const char* GraphicsName(GraphicsQuality q) { return EnumNames<GraphicsQuality>::names[static_cast<size_t>(q)]; }

// The comma expression turns the registration into an initialiser, so it runs with the statics;
// the lambda reads the settings only when a dump is asked for.
[[maybe_unused]] const bool dumpRegistered = (StateDump::Add("settings",
                                                             [] { return nlohmann::json::parse(GameSettings::Current().ToJson()); }),
                                              true);

}  // namespace

GameSettings& GameSettings::Current() {
  static GameSettings current;
  return current;
}

std::filesystem::path GameSettings::Path() { return DataFolder::path() / "settings.json"; }

GameSettings GameSettings::Parse(const std::string& text, Language systemLanguage, bool& damaged) {
  GameSettings s;
  // Set before any check, so each fallback below, including the early return, already carries the
  // system's language.
  s.language = systemLanguage;
  damaged = false;
  // With exceptions off, bad syntax yields a discarded value, which is not an object either, so
  // both cases end in the branch below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    Log::Error("settings.json is not a JSON object; the default settings replace it");
    damaged = true;
    return s;
  }
  // An absent field is not damage: it keeps its default and causes no rewrite.
  if (auto it = j.find("language"); it != j.end()) {
    // The type is checked first because get<std::string>() throws on a number or any other
    // non-string value.
    std::optional<Language> l = it->is_string() ? StringTable::Parse(it->get<std::string>()) : std::nullopt;
    if (l) {
      s.language = *l;
    } else {
      Log::Error("settings: language " + it->dump() + " is not \"zh\" or \"en\"; using " + StringTable::Name(s.language));
      damaged = true;
    }
  }
  if (auto it = j.find("graphics"); it != j.end()) {
    std::optional<GraphicsQuality> g = it->is_string() ? ParseGraphics(it->get<std::string>()) : std::nullopt;
    if (g) {
      s.graphics = *g;
    } else {
      Log::Error("settings: graphics " + it->dump() + " is not \"low\", \"medium\" or \"high\"; using medium");
      damaged = true;
    }
  }
  return s;
}

std::string GameSettings::ToJson() const {
  return nlohmann::json{{"language", StringTable::Name(language)}, {"graphics", GraphicsName(graphics)}}.dump();
}

void GameSettings::Load() {
  Language system = StringTable::FromSystemLocale();
  GameSettings& s = Current();
  std::error_code ec;
  if (!std::filesystem::exists(Path(), ec)) {
    s = GameSettings{};
    s.language = system;
  } else {
    bool damaged = false;
    try {
      std::vector<uint8_t> bytes = save::SaveFile::Read(Path());
      s = Parse(std::string(bytes.begin(), bytes.end()), system, damaged);
    } catch (const save::SaveFileError& e) {
      Log::Error(std::string("settings: ") + e.what() + "; the default settings replace it");
      s = GameSettings{};
      s.language = system;
      damaged = true;
    }
    // Runs after s is assigned, since Save writes Current(). A missing file does not come here, so
    // none is created.
    if (damaged) Save();
  }
  StringTable::SetLanguage(s.language);
}

bool GameSettings::Save() {
  std::string text = Current().ToJson() + "\n";
  try {
    save::SaveFile::Write(Path(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return true;
  } catch (const save::SaveFileError& e) {
    Log::Error(std::string("settings not saved: ") + e.what());
    return false;
  }
}

// The result of Save is ignored: if writing fails, the new language still holds for this run.
void GameSettings::SetLanguage(Language language) {
  Current().language = language;
  StringTable::SetLanguage(language);
  Save();
}

void GameSettings::SetGraphics(GraphicsQuality graphics) {
  Current().graphics = graphics;
  Save();
}

}  // namespace ca
