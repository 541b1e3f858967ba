#pragma once
#include <filesystem>
#include <string>

#include "core/StringTable.h"
#include "engine/object/FieldTraits.h"

namespace ca {

enum class GraphicsQuality { low, medium, high };

// The game's own settings, apart from the progress record (whose fields are
// fixed): "settings.json" in the data folder, {"language": "zh"|"en",
// "graphics": "low"|"medium"|"high"}. Without a file the language follows
// the system's locale and graphics are medium; the file is written the first
// time the player changes one of them.
struct GameSettings {
  Language language = Language::zh;
  GraphicsQuality graphics = GraphicsQuality::medium;

  // The program's settings; defaults until Load.
  static GameSettings& Current();
  static std::filesystem::path Path();

  // Reads the file into Current() and gives the string table its language.
  // A damaged file, or a field with a value the game does not know, is
  // logged; the defaults take the damaged part's place, and the file is
  // rewritten with what is now in force.
  static void Load();
  // Writes Current() to the file crash-safely; a failure is logged and
  // leaves the old file. False on failure.
  static bool Save();

  // The player's choices from the settings popup: applied at once and saved.
  static void SetLanguage(Language language);
  static void SetGraphics(GraphicsQuality graphics);

  // The settings of a file's text; `damaged` says whether anything had to be
  // replaced by its default (each such part is logged).
  static GameSettings Parse(const std::string& text, Language systemLanguage, bool& damaged);
  std::string ToJson() const;
};

}  // namespace ca

CA_ENUM_NAMES(ca::GraphicsQuality, "low", "medium", "high")
