// The string table: both languages for every key, formatting, unknown keys,
// the language a locale picks, and scene texts that follow the language.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/LocalizedText.h"
#include "core/StringTable.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

// Tests the lookup of texts by key and language, from the table itself up to texts in a scene. The
// current language is shared by the whole process, so tests that switch it hold this guard, which
// remembers the language when made and restores it on leaving the scope, even after a failed
// assertion. Scene texts pick up their words on loading and follow a later switch when a frame
// runs.
struct LanguageGuard {
  Language saved = StringTable::current();
  ~LanguageGuard() { StringTable::SetLanguage(saved); }
};

TEST(StringTableTest, EveryKeyIsUniqueAndHasATextInBothLanguages) {
  std::set<std::string_view> seen;
  for (std::string_view key : StringTable::Keys()) {
    // insert reports false in second for a key already seen, which is how a duplicate is caught.
    EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
    EXPECT_FALSE(StringTable::Get(key, Language::zh).empty()) << key;
    EXPECT_FALSE(StringTable::Get(key, Language::en).empty()) << key;
  }
}

TEST(StringTableTest, TheCurrentLanguageChoosesTheTextAndFormatPlacesTheArguments) {
  LanguageGuard guard;
  StringTable::SetLanguage(Language::zh);
  EXPECT_EQ(StringTable::Format("hud.airTime", {"5"}), "滞空时间 5");
  // The revision is a counter that lets users of the table notice a language change. Going from zh
  // to en raises it by one, and setting en again leaves it at before + 1.
  int before = StringTable::revision();
  StringTable::SetLanguage(Language::en);
  EXPECT_EQ(StringTable::Format("hud.airTime", {"5"}), "Air time 5");
  EXPECT_EQ(StringTable::Get("menu.play"), "PLAY");
  EXPECT_GT(StringTable::revision(), before);
  StringTable::SetLanguage(Language::en);
  EXPECT_EQ(StringTable::revision(), before + 1) << "setting the same language again changes nothing";
  // Too few arguments leave the placeholder as written.
  EXPECT_EQ(StringTable::Format("hud.airTime", {}), "Air time {0}");
}

TEST(StringTableTest, AnUnknownKeyShowsAsItselfAndIsLoggedOnce) {
  LogCapture log;
  EXPECT_EQ(StringTable::Get("no.such.text"), "no.such.text");
  // The repeated lookup must give the same result without a second log line, so a text fetched
  // every frame does not flood the log.
  EXPECT_EQ(StringTable::Get("no.such.text"), "no.such.text");
  EXPECT_FALSE(StringTable::Has("no.such.text"));
  EXPECT_EQ(log.count("no text for \"no.such.text\""), 1);
}

TEST(StringTableTest, TheLocaleChoosesTheLanguageInPosixOrder) {
  struct Case {
    const char *all, *messages, *lang;
    Language expected;
  };
  // The first value that is neither null nor empty decides: "C" overrides a Chinese third value
  // and gives English, while an empty first value lets "zh_TW" win over "en_US". A language that
  // is not Chinese gives English, and with nothing set the result is Chinese.
  for (Case c : {Case{nullptr, nullptr, "zh_CN.UTF-8", Language::zh}, Case{nullptr, nullptr, "en_GB.UTF-8", Language::en},
                 Case{"C", nullptr, "zh_CN.UTF-8", Language::en}, Case{"", "zh_TW", "en_US", Language::zh},
                 Case{nullptr, "", "de_DE", Language::en}, Case{nullptr, nullptr, nullptr, Language::zh},
                 Case{"", "", "", Language::zh}}) {
    EXPECT_EQ(StringTable::FromLocale(c.all, c.messages, c.lang), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  }
  EXPECT_EQ(StringTable::Parse("zh"), Language::zh);
  EXPECT_EQ(StringTable::Parse("en"), Language::en);
  // An unknown name gives no value rather than a default, so the caller can tell it apart from a
  // real choice.
  EXPECT_EQ(StringTable::Parse("fr"), std::nullopt);
}

TEST(StringTableTest, ASceneTextTakesItsKeysTextAndFollowsALanguageChange) {
  LanguageGuard guard;
  StringTable::SetLanguage(Language::zh);
  TempContent content;
  // The labels cover both ways to supply words: a key into the table, or texts written in the
  // scene itself. The placeholder must be replaced as soon as the scene has loaded.
  content.scene("S", R"({"objects": [
    {"name": "Label", "components": [{"type": "Text", "text": "placeholder"}, {"type": "LocalizedText", "key": "menu.play"}]},
    {"name": "Mission", "components": [{"type": "Text"}, {"type": "LocalizedText", "zh": "冲！", "en": "GO!"}]},
    {"name": "EnglishOnly", "components": [{"type": "Text"}, {"type": "LocalizedText", "en": "GO!"}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  Text* text = GameObject::Find("Label")->GetComponent<Text>();
  Text* mission = GameObject::Find("Mission")->GetComponent<Text>();
  EXPECT_EQ(text->text, "开始游戏");
  EXPECT_EQ(mission->text, "冲！");
  // Words in one language only still show, rather than a blank panel.
  EXPECT_EQ(GameObject::Find("EnglishOnly")->GetComponent<Text>()->text, "GO!");
  StringTable::SetLanguage(Language::en);
  // The texts are updated during a frame, so checking straight after the switch would be too
  // early.
  engine.runFrame(1 / 60.0f);
  EXPECT_EQ(text->text, "PLAY");
  EXPECT_EQ(mission->text, "GO!");
}

}  // namespace
