// The save tool: files shown as JSON and written back from JSON; bad files
// and bad JSON get exit code 2 and leave every file as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/save/SaveCodec.h"
#include "core/save/SaveTool.h"
#include "support/TempDir.h"

using namespace ca;
using save::SaveCodec;
using save::SaveTool;
using json = nlohmann::json;

namespace {

// Drives the save tool in process, with string streams in place of the console, and checks exit
// codes, messages and file bytes. The sample records are encoded to a file, shown as JSON and
// written back, which must give identical bytes. The failure tests start from damaged files or
// from a valid record with one thing spoiled, and check that nothing is overwritten or created.
PlayerDataSerializeable SampleRecord() {
  PlayerDataSerializeable p;
  p.PlayerGold = 321;
  p.BestAirTime = 2.75f;
  p.CarsList = {{1, 0, 400, 5, 90.5f, 18, 40, 30, false, true}, {2, 500, 700, 0, 100, 21, 45, 38, true, false}};
  p.StarsList = {3, 0, 2};
  p.envioronmentList = {{1, 0, false}, {2, 1500, true}};
  return p;
}

// The links end in non-ASCII characters, so the round trip also covers multi-byte text.
PromoDataSrialized SamplePromo() {
  PromoDataSrialized promo;
  promo.PromoListList = {{1, "https://example.org/一", true}, {2, "https://example.org/二", false}};
  return promo;
}

struct Shown {
  int code;
  std::string out, err;
};

Shown Show(const std::filesystem::path& file) {
  std::ostringstream out, err;
  int code = SaveTool::Show(file, out, err);
  return {code, out.str(), err.str()};
}

// Write has no stream for normal output, so out is always empty here and only the code and the
// error text carry information.
Shown Write(const std::filesystem::path& file, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream err;
  int code = SaveTool::Write(file, in, err);
  return {code, "", err.str()};
}

TEST(SaveTool, ShowsEveryFieldByNameInOrderAndWritesItBackToTheSameBytes) {
  TempDir dir;
  const std::vector<uint8_t> progress = SaveCodec::Encode(SampleRecord());
  const std::vector<uint8_t> promo = SaveCodec::Encode(SamplePromo());
  // The same steps run for both record classes. The tool is not told which one it gets, so it has
  // to tell them apart from the file and from the JSON.
  for (const auto& [name, bytes, expected] :
       {std::tuple{"progress", progress, SaveCodec::ToJson(SampleRecord())}, std::tuple{"promotion", promo, SaveCodec::ToJson(SamplePromo())}}) {
    SCOPED_TRACE(name);
    TempDir::Write(dir / "in.Gd", bytes);
    Shown shown = Show(dir / "in.Gd");
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(shown.out), expected);
    EXPECT_EQ(shown.err, "");

    // The shown text goes in unedited, so whatever Show prints must be acceptable to Write.
    Shown written = Write(dir / "out.Gd", shown.out);
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(TempDir::Read(dir / "out.Gd"), bytes);
  }
  // The order of the shown fields is the order of the record.
  TempDir::Write(dir / "in.Gd", progress);
  // Parsed as ordered JSON because the plain json type sorts its keys, which would hide the order
  // being checked.
  const nlohmann::ordered_json shown = nlohmann::ordered_json::parse(Show(dir / "in.Gd").out);
  std::vector<std::string> keys;
  for (auto& [key, value] : shown.items()) keys.push_back(key);
  ASSERT_EQ(keys.size(), 22u);
  EXPECT_EQ(keys.front(), "PlayerGold");
  EXPECT_EQ(keys[4], "CarsList");
  EXPECT_EQ(keys.back(), "BestAirTime");
}

TEST(SaveTool, BadFilesGetACodeOfTwoAndAMessage) {
  TempDir dir;
  std::vector<uint8_t> whole = SaveCodec::Encode(SampleRecord());
  // Dropping the last three bytes leaves a valid beginning, so the error arises inside the stream
  // and the message gives a byte position after the file name.
  TempDir::Write(dir / "cut.Gd", std::vector<uint8_t>(whole.begin(), whole.end() - 3));
  TempDir::Write(dir / "text.Gd", {'{', '}'});
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"missing.Gd", "cannot open"},
      {"cut.Gd", "cut.Gd: byte "},
      {"text.Gd", "not an MS-NRBF stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Shown shown = Show(dir / c.file);
    EXPECT_EQ(shown.code, SaveTool::kBadInput);
    // No partial JSON may come out before the error is found.
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find(c.message), std::string::npos) << shown.err;
  }
}

TEST(SaveTool, BadJsonGetsACodeOfTwoAndWritesNothing) {
  json good = SaveCodec::ToJson(SampleRecord());
  // Works on a copy of the valid record, so each case holds exactly one change and its message can
  // come from that change alone.
  auto with = [&](const std::function<void(json&)>& change) {
    json j = good;
    change(j);
    return j.dump();
  };
  // Messages name the place of the fault by path, such as CarsList[1].Speed for the second car.
  // The limits are crossed for certain: 4294967296 is 2 to the power of 32, and 1e39 is above the
  // largest single-precision value of about 3.4e38.
  const struct {
    const char* what;
    std::string input;
    const char* message;
  } cases[] = {
      {"not JSON", "{\"PlayerGold\": ", "the input is not JSON"},
      {"not an object", "[1, 2]", "the record: expected an object, got [1,2]"},
      {"a missing field", with([](json& j) { j.erase("Rank"); }), "Rank: missing"},
      {"an unknown field", with([](json& j) { j["Gold"] = 1; }), "Gold: not a field of PlayerDataSerializeable"},
      {"a string for a number", with([](json& j) { j["PlayerGold"] = "lots"; }), "PlayerGold: expected a 32-bit integer, got \"lots\""},
      {"a fraction for an integer", with([](json& j) { j["Rank"] = 1.5; }), "Rank: expected a 32-bit integer, got 1.5"},
      {"an integer beyond 32 bits", with([](json& j) { j["xpoints"] = 4294967296LL; }), "xpoints: expected a 32-bit integer"},
      {"a number for a flag", with([](json& j) { j["isSoundOn"] = 1; }), "isSoundOn: expected true or false, got 1"},
      {"a float beyond single precision", with([](json& j) { j["BestTime"] = 1e39; }), "BestTime: expected a number in single precision"},
      {"a list that is not an array", with([](json& j) { j["StarsList"] = 3; }), "StarsList: expected an array, got 3"},
      {"a bad star", with([](json& j) { j["StarsList"][1] = nullptr; }), "StarsList[1]: expected a 32-bit integer, got null"},
      {"a bad car field", with([](json& j) { j["CarsList"][1]["Speed"] = true; }), "CarsList[1].Speed: expected a number in single precision"},
      {"a car field missing", with([](json& j) { j["CarsList"][0].erase("N2O"); }), "CarsList[0].N2O: missing"},
      {"a promotion entry without its link", R"({"PromoListList": [{"Id": 1, "isPromoClicked": false}]})", "PromoListList[0].gameLink: missing"},
  };
  TempDir dir;
  const std::vector<uint8_t> old = SaveCodec::Encode(PlayerDataSerializeable{});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written again for each case, so one case cannot affect the next. The same input is then
    // tried on an existing file, which must keep its bytes, and on a new name, which must not
    // appear.
    TempDir::Write(dir / "kept.Gd", old);
    Shown kept = Write(dir / "kept.Gd", c.input);
    EXPECT_EQ(kept.code, SaveTool::kBadInput);
    EXPECT_NE(kept.err.find(c.message), std::string::npos) << kept.err;
    EXPECT_EQ(TempDir::Read(dir / "kept.Gd"), old);
    EXPECT_EQ(Write(dir / "new.Gd", c.input).code, SaveTool::kBadInput);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.Gd"));
  }
}

TEST(SaveTool, AFileThatCannotBeWrittenGetsACodeOfOne) {
  TempDir dir;
  // The JSON is a valid empty promotion record, so the failure can come only from the folder that
  // does not exist. Its separate code lets a caller tell a write error from bad input.
  Shown shown = Write(dir / "no-such-folder" / "x.Gd", SaveCodec::ToJson(PromoDataSrialized{}).dump());
  EXPECT_EQ(shown.code, SaveTool::kWriteFailed);
  EXPECT_NE(shown.err.find("cannot create"), std::string::npos) << shown.err;
}

}  // namespace
