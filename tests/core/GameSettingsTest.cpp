// The game's settings file: defaults without a file, reading what the player
// chose, damaged files and values replaced by defaults, and saving a choice.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/GameSettings.h"
#include "core/StringTable.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "support/TempDir.h"

using namespace ca;

namespace {

// Writes settings files into a temporary data folder, loads them and compares three places that
// must agree: the settings in memory, the string table's language and the file on disk. The
// settings and the language are shared by the whole process, so SetUp notes the language and
// TearDown puts both back.
class GameSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    DataFolder::Set(data.path());
    savedLanguage = StringTable::current();
  }
  void TearDown() override {
    GameSettings::Current() = GameSettings{};
    StringTable::SetLanguage(savedLanguage);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a following Load.
  void write(const std::string& text) const { std::ofstream(GameSettings::Path()) << text; }
  // The false turns exceptions off: a missing or broken file gives a discarded value, which fails
  // the comparison instead of ending the test with a throw.
  nlohmann::json onDisk() const { return nlohmann::json::parse(std::ifstream(GameSettings::Path()), nullptr, false); }

  TempDir data;
  Language savedLanguage{};
};

TEST_F(GameSettingsTest, WithoutAFileTheLanguageFollowsTheSystemAndNothingIsWritten) {
  GameSettings::Load();
  EXPECT_EQ(GameSettings::Current().language, StringTable::FromSystemLocale());
  EXPECT_EQ(GameSettings::Current().graphics, GraphicsQuality::medium);
  EXPECT_EQ(StringTable::current(), GameSettings::Current().language);
  EXPECT_FALSE(std::filesystem::exists(GameSettings::Path()));
}

TEST_F(GameSettingsTest, FilesAreReadAndDamagedPartsAreLoggedAndReplaced) {
  // Asked of the machine running the test, so the cases that fall back hold under any locale.
  const Language system = StringTable::FromSystemLocale();
  struct Case {
    std::string file;
    Language language;
    GraphicsQuality graphics;
    // True when Load must log an error and rewrite the file; a key that is merely absent does not
    // count.
    bool damaged;
  };
  // Each value falls back alone: "fr" with "low" gives the system's language but keeps low. A file
  // that is no JSON object loses both. The last case passes its length, 3, because its leading
  // zero byte would otherwise end the string at once.
  for (const Case& c : {
           Case{R"({"language": "en", "graphics": "high"})", Language::en, GraphicsQuality::high, false},
           Case{R"({"language": "zh", "graphics": "low"})", Language::zh, GraphicsQuality::low, false},
           Case{R"({"graphics": "low"})", system, GraphicsQuality::low, false},
           Case{R"({"language": "fr", "graphics": "low"})", system, GraphicsQuality::low, true},
           Case{R"({"language": "en", "graphics": "ultra"})", Language::en, GraphicsQuality::medium, true},
           Case{R"({"language": 7, "graphics": null})", system, GraphicsQuality::medium, true},
           Case{R"(["en", "high"])", system, GraphicsQuality::medium, true},
           Case{"{\"language\": \"en\"", system, GraphicsQuality::medium, true},
           Case{"", system, GraphicsQuality::medium, true},
           Case{std::string("\x00\xff\xfe", 3), system, GraphicsQuality::medium, true},
       }) {
    write(c.file);
    // A new capture for each case, so an error logged for one file cannot count for the next.
    LogCapture log;
    GameSettings::Load();
    EXPECT_EQ(GameSettings::Current().language, c.language) << c.file;
    EXPECT_EQ(GameSettings::Current().graphics, c.graphics) << c.file;
    EXPECT_EQ(StringTable::current(), c.language) << c.file;
    bool logged = false;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    for (const std::string& line : log.lines()) logged = logged || line.rfind("error: settings", 0) == 0;
    // Checked both ways: a damaged file must be logged and a good one must not be.
    EXPECT_EQ(logged, c.damaged) << c.file;
    if (c.damaged) {
      // The file now holds what is in force, so the next start reads it cleanly.
      EXPECT_EQ(onDisk(), nlohmann::json::parse(GameSettings::Current().ToJson())) << c.file;
    }
  }
}

TEST_F(GameSettingsTest, AFolderInTheFilesPlaceIsLoggedAndTheDefaultsHold) {
  // With a folder at this path the file can be neither read nor replaced, so both failures are
  // logged and the folder stays.
  std::filesystem::create_directory(GameSettings::Path());
  LogCapture log;
  GameSettings::Load();
  EXPECT_EQ(GameSettings::Current().graphics, GraphicsQuality::medium);
  EXPECT_TRUE(log.contains("settings: "));
  EXPECT_TRUE(log.contains("settings not saved"));
  EXPECT_TRUE(std::filesystem::is_directory(GameSettings::Path()));
}

TEST_F(GameSettingsTest, AChoiceIsAppliedAtOnceSavedAndReadBackOnTheNextStart) {
  GameSettings::Load();
  GameSettings::SetLanguage(Language::en);
  GameSettings::SetGraphics(GraphicsQuality::low);
  EXPECT_EQ(StringTable::current(), Language::en);
  // Compared as parsed JSON, so key order and spacing do not matter.
  EXPECT_EQ(onDisk(), (nlohmann::json{{"language", "en"}, {"graphics", "low"}}));

  // Imitates a new start. Without clearing the settings and switching to zh, the values checked
  // below could be left over from the setters instead of read from the file.
  GameSettings::Current() = GameSettings{};
  StringTable::SetLanguage(Language::zh);
  GameSettings::Load();
  EXPECT_EQ(GameSettings::Current().language, Language::en);
  EXPECT_EQ(GameSettings::Current().graphics, GraphicsQuality::low);
  EXPECT_EQ(StringTable::current(), Language::en);
}

}  // namespace
