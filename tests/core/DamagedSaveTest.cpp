// Damaged and hostile save inputs: both stores over the real menu scene keep
// the file aside and start from their defaults, never block or fail to wake;
// the writer never follows a planted link and never writes what the reader
// would refuse.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include "ads/PromoDataController.h"
#include "core/PlayerDataController.h"
#include "core/PromoDataSrialized.h"
#include "core/save/SaveCodec.h"
#include "core/save/SaveFile.h"
#include "core/save/SaveTool.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "support/SaveShapes.h"
#include "support/TempDir.h"

using namespace ca;
using save::SaveCodec;
namespace fs = std::filesystem;

namespace {

// Plants bad files, links and leftovers in a temporary data folder, then either starts the engine
// on the menu scene or calls the save writer and the save tool directly. The checks read the
// folder, the captured log and the decoded records. The damaged-file test runs each kind of damage
// against each store in the table below. DataFolder is set before the scene loads, so that the
// stores wake on the planted files.
struct Store {
  const char* file;
  std::function<bool()> hasRecord;  // the store woke and holds a record
};

// The checks are functions because the instances exist only once a scene has loaded. Instance is
// tested before its record, so a store that never woke gives false instead of a null access.
const Store kStores[] = {
    {"GameState.Gd", [] { return PlayerDataController::Instance && PlayerDataController::Instance->playerData; }},
    {"Promodata.Gd", [] { return PromoDataController::Instance && PromoDataController::Instance->playerData; }},
};

// Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a store
// that simply opened its file would hang.
void MakeFifo(const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }

std::vector<uint8_t> HugePromoList() {
  // The promotion list's array of entries, patched the same way as the car list.
  PromoDataSrialized promo;
  std::vector<uint8_t> b = SaveCodec::Encode(promo);
  // Adding 5 steps over the five matched bytes and lands on the size behind them.
  size_t size = save_shapes::Find(b, {9, 4, 0, 0, 0}) + 5;  // the list's _items, object 4, then _size
  save_shapes::PutInt32(b, size, 0x7FFFFFFF);
  const std::string name = PromoDataSerializeableScript::ClassName;
  std::vector<uint8_t> head = {7, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, static_cast<uint8_t>(name.size())};
  head.insert(head.end(), name.begin(), name.end());
  // The search must come before the patch below: the pattern includes the four zero bytes that the
  // patch overwrites, at index 10 to 13 of head.
  size_t array = save_shapes::Find(b, head);
  save_shapes::PutInt32(b, array + 10, 0x7FFFFFFF);
  // The same count again, low byte first: FF FF FF 7F is 0x7FFFFFFF. Five bytes thus stand for
  // over two billion entries, and a reader that made room for them first would run out of memory.
  std::vector<uint8_t> nulls = {14, 0xFF, 0xFF, 0xFF, 0x7F};
  // Inserting comes last because it shifts everything behind it, while the patches above keep the
  // length. The nulls go four bytes past the end of the matched class name.
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(array + head.size() + 4), nulls.begin(), nulls.end());
  return b;
}

TEST(DamagedSave, EveryDamagedFileIsKeptAsideAndTheStoreStartsFromItsDefaults) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;
    const char* reason;
  } cases[] = {
      {"a list of 2^31 - 1 entries, all one run of nulls",
       [](const fs::path& f) { TempDir::Write(f, f.filename() == "GameState.Gd" ? save_shapes::HugeCarList() : HugePromoList()); },
       "is null"},
      {"a FIFO", MakeFifo, "is not a regular file"},
  };
  for (const auto& c : cases)
    for (const Store& store : kStores) {
      SCOPED_TRACE(std::string(c.what) + " as " + store.file);
      TempDir data;
      DataFolder::Set(data.path());
      const fs::path file = data / store.file;
      c.plant(file);
      // Read before the start, since the defaults are later saved under the same name. The file
      // kept aside must be of this type, so a FIFO stays a FIFO.
      const fs::file_type planted = fs::symlink_status(file).type();
      // Capturing begins before the engine exists, so messages logged while the stores wake are
      // caught.
      LogCapture log;
      auto started = std::chrono::steady_clock::now();
      {
        Engine engine{Engine::Settings{CA_CONTENT_DIR}};
        engine.scenes().loadNow("UIScene");
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "did not wait on the file";
        EXPECT_TRUE(store.hasRecord());
        EXPECT_TRUE(log.contains("error: cannot read " + file.string()));
        // The reason differs by case and shows that the file was refused for the damage planted,
        // not for something else.
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_EQ(fs::symlink_status(data / (std::string(store.file) + ".unreadable")).type(), planted) << "kept aside";
        EXPECT_TRUE(fs::is_regular_file(file)) << "the defaults were saved";
        EXPECT_EQ(log.count("no progress record to save"), 0);
      }
    }
}

TEST(DamagedSave, ALinkPlantedAtTheTemporaryNameIsReplacedNotWrittenThrough) {
  TempDir data, outside;
  DataFolder::Set(data.path());
  const fs::path target = outside / "precious";
  TempDir::Write(target, {'k', 'e', 'e', 'p'});
  // The link sits at the save's name plus ".tmp", where the writer puts its temporary file.
  // Written through, it would overwrite a file in another folder.
  fs::create_symlink(target, data / "GameState.Gd.tmp");

  PlayerDataSerializeable record;
  record.PlayerGold = 5;
  save::SaveFile::Write(data / "GameState.Gd", SaveCodec::Encode(record));
  EXPECT_EQ(TempDir::Read(target), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(data / "GameState.Gd")).PlayerGold, 5);
  // symlink_status looks at the link itself. A plain exists would follow it and call a dangling
  // link absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "GameState.Gd.tmp")));
}

TEST(DamagedSave, ATemporaryFileLeftByAKilledSaveIsRemovedAtTheNextStart) {
  TempDir data;
  DataFolder::Set(data.path());
  PlayerDataSerializeable saved;
  saved.PlayerGold = 77;
  TempDir::Write(data / "GameState.Gd", SaveCodec::Encode(saved));
  TempDir::Write(data / "GameState.Gd.tmp", {1, 2});
  // This store has a leftover but no save beside it, so the removal must not depend on finding a
  // save.
  TempDir::Write(data / "Promodata.Gd.tmp", {3});
  LogCapture log;
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  engine.scenes().loadNow("UIScene");
  // The 77 shows that the finished save was read and the two-byte leftover played no part.
  EXPECT_EQ(PlayerDataController::Instance->playerData->PlayerGold, 77);
  EXPECT_FALSE(fs::exists(data / "GameState.Gd.tmp"));
  EXPECT_FALSE(fs::exists(data / "Promodata.Gd.tmp"));
  EXPECT_TRUE(log.contains("removed the temporary file an unfinished save of " + (data / "GameState.Gd").string() + " left"));
}

TEST(DamagedSave, TheSaveToolRefusesAFifoANumberOutOfRangeAndARecordTooBigForASaveFile) {
  TempDir data;
  {
    MakeFifo(data / "GameState.Gd");
    std::ostringstream out, err;
    EXPECT_EQ(save::SaveTool::Show(data / "GameState.Gd", out, err), save::SaveTool::kBadInput);
    EXPECT_NE(err.str().find("is not a regular file"), std::string::npos) << err.str();
  }
  {
    // 1.5 MB of link text: a record the reader would refuse.
    nlohmann::json promo = SaveCodec::ToJson(PromoDataSrialized{{{1, std::string(1'500'000, 'x'), false}}});
    std::istringstream in(promo.dump());
    std::ostringstream err;
    EXPECT_EQ(save::SaveTool::Write(data / "Promodata.Gd", in, err), save::SaveTool::kBadInput);
    EXPECT_NE(err.str().find("bytes, more than a save file can be"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(data / "Promodata.Gd"));
    // A refused record must leave neither the save nor a half-written temporary file behind.
    EXPECT_FALSE(fs::exists(data / "Promodata.Gd.tmp"));
  }
  {
    // 1e999 is valid JSON, but a double ends near 1.8e308, so the parser itself reports the
    // overflow.
    std::istringstream in(R"({"PlayerGold": 1e999})");
    std::ostringstream err;
    EXPECT_EQ(save::SaveTool::Write(data / "GameState.Gd", in, err), save::SaveTool::kBadInput);
    EXPECT_NE(err.str().find("number overflow parsing '1e999'"), std::string::npos) << err.str();
  }
  {
    // One byte over the limit, the smallest size that must be refused. Called directly, the writer
    // throws, where the tool above returns kBadInput.
    std::vector<uint8_t> big(save::SaveFile::kMaxBytes + 1, 0);
    EXPECT_THROW(save::SaveFile::Write(data / "Big.Gd", big), save::SaveFileError);
    EXPECT_FALSE(fs::exists(data / "Big.Gd"));
  }
}

}  // namespace
