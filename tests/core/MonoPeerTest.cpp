// The save-file format against the platform's own BinaryFormatter: files it
// writes read back to the same values, our files match its bytes for records
// built the same way, and it reads our files back to the same values.
#include <gtest/gtest.h>

#include <cfloat>
#include <sstream>

#include "MonoPeer.h"
#include "support/DirectRead.h"
#include "core/PlayerDataController.h"
#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/save/SaveCodec.h"
#include "core/save/SaveTool.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"

using namespace ca;
using save::SaveCodec;
using json = nlohmann::json;

namespace {

// Numbers compare as floats: each side prints the shortest text of its own.
testing::AssertionResult SameJson(const json& ours, const json& peer, const std::string& at = "") {
  if (ours.is_number() && peer.is_number()) {
    if (ours.get<float>() == peer.get<float>()) return testing::AssertionSuccess();
  } else if (ours.is_object() && peer.is_object() && ours.size() == peer.size()) {
    for (auto& [key, value] : ours.items()) {
      if (!peer.contains(key)) return testing::AssertionFailure() << at << "." << key << " is missing on the peer's side";
      if (auto r = SameJson(value, peer[key], at + "." + key); !r) return r;
    }
    return testing::AssertionSuccess();
  } else if (ours.is_array() && peer.is_array() && ours.size() == peer.size()) {
    for (size_t i = 0; i < ours.size(); ++i)
      if (auto r = SameJson(ours[i], peer[i], at + "[" + std::to_string(i) + "]"); !r) return r;
    return testing::AssertionSuccess();
  } else if (ours == peer) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "at " << (at.empty() ? "the root" : at) << ": ours " << ours.dump() << ", the peer's "
                                     << peer.dump();
}

// A null list or string reads as an empty one here.
json NullsAsEmpty(json j) {
  for (const char* list : {"CarsList", "StarsList", "envioronmentList", "PromoListList"})
    if (j.contains(list) && j[list].is_null()) j[list] = json::array();
  if (j.contains("PromoListList"))
    for (json& e : j["PromoListList"])
      if (e["gameLink"].is_null()) e["gameLink"] = "";
  return j;
}

json OursAsJson(const std::vector<uint8_t>& bytes) {
  nrbf::Graph g = SaveCodec::Parse(bytes);
  const auto& root = std::get<nrbf::ClassObject>(g.root().body);
  if (root.layout->name == PromoDataSrialized::ClassName) return SaveCodec::ToJson(SaveCodec::Decode<PromoDataSrialized>(g));
  return SaveCodec::ToJson(SaveCodec::Decode<PlayerDataSerializeable>(g));
}

std::vector<uint8_t> Reencoded(const std::vector<uint8_t>& bytes) {
  nrbf::Graph g = SaveCodec::Parse(bytes);
  const auto& root = std::get<nrbf::ClassObject>(g.root().body);
  if (root.layout->name == PromoDataSrialized::ClassName) return SaveCodec::Encode(SaveCodec::Decode<PromoDataSrialized>(g));
  return SaveCodec::Encode(SaveCodec::Decode<PlayerDataSerializeable>(g));
}

std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "first difference at byte " + std::to_string(i) + " (sizes " + std::to_string(a.size()) + " and " +
         std::to_string(b.size()) + ")";
}

class MonoPeerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.ok()) << peer.error(); }
  const MonoPeer& peer = MonoPeer::Get();
};

// Cases of fixtures/save/Peer.cs: spare capacity and change counts, empty
// lists, null runs of every length, a null list, one car object twice, a
// short star list, shared and non-ASCII strings, a null string.
const char* const kPeerCases[] = {"plain", "spare", "empty", "nulls", "nulllist", "shared", "stars10",
                                  "promo", "promo-nulllink", "promo-empty"};

// Its files are read straight into the record, but for the layouts left to
// the graph reader: an object referred to twice, classes sent without member types.
TEST_F(MonoPeerTest, WhatMonoWritesReadsBackToTheSameValues) {
  for (bool untyped : {false, true}) {
    for (const char* name : kPeerCases) {
      SCOPED_TRACE(std::string(name) + (untyped ? " without member types" : ""));
      std::vector<uint8_t> bytes = peer.write(name, untyped);
      json ours;
      ASSERT_NO_THROW(ours = OursAsJson(bytes));
      EXPECT_TRUE(SameJson(ours, NullsAsEmpty(peer.read(bytes))));
      bool promo = std::string(name).starts_with("promo");
      DirectRead direct = promo ? ReadDirectly<PromoDataSrialized>(bytes) : ReadDirectly<PlayerDataSerializeable>(bytes);
      EXPECT_EQ(direct, untyped || std::string(name) == "shared" ? DirectRead::Declined : DirectRead::Same);
    }
  }
}

TEST_F(MonoPeerTest, RecordsBuiltByAddingAreWrittenByteForByteAsMonoWritesThem) {
  for (const char* name : {"plain", "empty", "promo", "promo-empty"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> theirs = peer.write(name);
    std::vector<uint8_t> ours = Reencoded(theirs);
    EXPECT_TRUE(ours == theirs) << FirstDifference(ours, theirs);
  }
}

TEST_F(MonoPeerTest, MonoReadsWhatWeWriteToTheSameValues) {
  TempDir data;
  DataFolder::Set(data.path());
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  engine.scenes().loadNow("UIScene");
  ASSERT_TRUE(PlayerDataController::Instance);
  const PlayerDataSerializeable defaults = *PlayerDataController::Instance->playerData;

  PlayerDataSerializeable odd = defaults;
  odd.PlayerGold = INT32_MIN;
  odd.xpoints = INT32_MAX;
  odd.BestTime = FLT_MAX;
  odd.BestAirTime = FLT_TRUE_MIN;
  odd.CarsList.resize(300);  // 512 slots: a run of 212 nulls
  for (size_t i = 0; i < odd.CarsList.size(); ++i) odd.CarsList[i].ID = static_cast<int>(i + 1);
  odd.CarsList[7].Speed = -0.1f;
  odd.envioronmentList.clear();
  odd.StarsList.assign(17, 3);

  PromoDataSrialized promo;
  for (const char* link : {"https://example.org/a", "https://example.org/游戏/é", "https://example.org/a", ""})
    promo.PromoListList.push_back({static_cast<int>(promo.PromoListList.size()) + 1, link, promo.PromoListList.size() == 1});

  struct Written {
    const char* what;
    json ours;
    std::vector<uint8_t> bytes;
  };
  const Written cases[] = {
      {"the default record", SaveCodec::ToJson(defaults), TempDir::Read(PlayerDataController::Instance->savePath())},
      {"odd values", SaveCodec::ToJson(odd), SaveCodec::Encode(odd)},
      {"an empty record", SaveCodec::ToJson(PlayerDataSerializeable{}), SaveCodec::Encode(PlayerDataSerializeable{})},
      {"a promotion list", SaveCodec::ToJson(promo), SaveCodec::Encode(promo)},
      {"an empty promotion list", SaveCodec::ToJson(PromoDataSrialized{}), SaveCodec::Encode(PromoDataSrialized{})},
  };
  for (const Written& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(SameJson(c.ours, peer.read(c.bytes)));
  }
}

// What the save tool shows of a file it can write back, value for value:
// floats at the ends of single precision, NaN and the infinities included.
TEST_F(MonoPeerTest, TheSaveToolWritesBackEverythingItShowsOfMonosFiles) {
  TempDir dir;
  std::vector<std::string> names(std::begin(kPeerCases), std::end(kPeerCases));
  names.push_back("extremes");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempDir::Write(dir / "mono.Gd", peer.write(name));
    std::ostringstream shown, err;
    ASSERT_EQ(save::SaveTool::Show(dir / "mono.Gd", shown, err), 0) << err.str();
    std::istringstream in(shown.str());
    ASSERT_EQ(save::SaveTool::Write(dir / "ours.Gd", in, err), 0) << err.str();
    std::ostringstream again;
    ASSERT_EQ(save::SaveTool::Show(dir / "ours.Gd", again, err), 0) << err.str();
    EXPECT_EQ(again.str(), shown.str());
  }
  std::ostringstream shown, err;
  ASSERT_EQ(save::SaveTool::Show(dir / "ours.Gd", shown, err), 0);
  EXPECT_NE(shown.str().find("3.4028235e+38"), std::string::npos) << "float.MaxValue is shown as it is";
}

TEST_F(MonoPeerTest, ANullListInTheToolsJsonIsAnEmptyList) {
  TempDir dir;
  TempDir::Write(dir / "mono.Gd", peer.write("plain"));
  std::ostringstream shown, err;
  ASSERT_EQ(save::SaveTool::Show(dir / "mono.Gd", shown, err), 0) << err.str();
  json record = json::parse(shown.str());
  for (const char* list : {"CarsList", "StarsList", "envioronmentList"}) record[list] = nullptr;
  std::istringstream in(record.dump());
  ASSERT_EQ(save::SaveTool::Write(dir / "ours.Gd", in, err), 0) << err.str();
  PlayerDataSerializeable read = SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(dir / "ours.Gd"));
  EXPECT_TRUE(read.CarsList.empty());
  EXPECT_TRUE(read.StarsList.empty());
  EXPECT_TRUE(read.envioronmentList.empty());
  EXPECT_EQ(read.PlayerGold, 300);
}

}  // namespace
