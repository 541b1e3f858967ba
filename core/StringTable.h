#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/FieldTraits.h"

namespace ca {

// The languages the game speaks; their names are "zh" and "en".
enum class Language { zh, en };

// Every text the player reads, in Simplified Chinese and English, by key
// ("menu.play", "hud.airTime"). Scene texts name their key through a
// LocalizedText next to the Text; code asks Get or Format. One language is
// current for the whole program; the game starts in Chinese until the
// settings choose (GameSettings::Apply).
class StringTable {
 public:
  static Language current() { return current_; }
  static void SetLanguage(Language language);
  // Rises with every change of language, so shown texts know to rewrite themselves.
  static int revision() { return revision_; }

  static bool Has(std::string_view key);
  // The key's text in the current language; an unknown key is logged once
  // and shows as the key itself, so a missing entry is visible, never blank.
  static const std::string& Get(std::string_view key);
  static const std::string& Get(std::string_view key, Language language);
  // Get, with "{0}", "{1}", ... replaced by the arguments (each language
  // places them where its grammar wants); an index without argument stays as written.
  static std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
  static std::vector<std::string_view> Keys();

  static std::optional<Language> Parse(std::string_view name);
  static const char* Name(Language language);
  // The language of a POSIX locale setting: LC_ALL wins over LC_MESSAGES,
  // which wins over LANG; "zh..." is Chinese, any other set value English,
  // and nothing set at all Chinese, the game's own language.
  static Language FromLocale(const char* lcAll, const char* lcMessages, const char* lang);
  static Language FromSystemLocale();

 private:
  static inline Language current_ = Language::zh;
  static inline int revision_ = 0;
};

}  // namespace ca

CA_ENUM_NAMES(ca::Language, "zh", "en")
