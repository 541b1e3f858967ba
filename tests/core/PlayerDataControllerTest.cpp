// The progress store over the real menu scene and real files in a temporary
// data folder: first start, loading and padding, damaged files, failed saves
// and a second store that gives way.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "core/DataContainerCar.h"
#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "core/PlayerEnvironmentDefaultData.h"
#include "core/PromoDataSrialized.h"
#include "core/save/SaveCodec.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"
#include "support/TempDir.h"

using namespace ca;
using save::SaveCodec;

namespace {

// Each test points the data folder at its own temporary directory, starts a real engine and loads
// a scene holding the store, which reads or creates its save file during that load. The tests then
// compare the record in memory, the record decoded from disk and, for a first start, one rebuilt
// from the scene's default data. A file that should be found must therefore be written before the
// scene loads. The folder is declared before the engine, so the engine is torn down while the
// folder object still exists.
class PlayerDataControllerTest : public testing::Test {
 protected:
  void SetUp() override { DataFolder::Set(data.path()); }

  // Loading the scene wakes the store, which publishes itself through Instance. The returned
  // reference is good only as long as this engine lives.
  PlayerDataController& wake() {
    engine = std::make_unique<Engine>(Engine::Settings{CA_CONTENT_DIR});
    engine->scenes().loadNow("UIScene");
    EXPECT_TRUE(PlayerDataController::Instance);
    return *PlayerDataController::Instance;
  }
  // Decodes the file afresh on each call, so a comparison sees what was really written and not the
  // store's copy in memory.
  PlayerDataSerializeable onDisk() const { return SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(file())); }
  std::filesystem::path file() const { return data / "GameState.Gd"; }

  // What a first start builds from the scene's default data.
  static PlayerDataSerializeable DefaultsOf(const PlayerData& d) {
    // Fields not set below keep the record's own initial values, so an equality check also covers
    // what a first start must leave alone.
    PlayerDataSerializeable p;
    p.PlayerGold = d.PlayerGold;
    p.PlayerCash = d.PlayerCash;
    // One zero per level: TotalLevels of 15 gives fifteen entries.
    p.StarsList.assign(static_cast<size_t>(d.TotalLevels), 0);
    for (const auto& c : d.CarsList)
      p.CarsList.push_back({c->ID, c->UnlockPrice, c->UpgradePrice, c->UpgradeLevel, c->Speed, c->Acceleration, c->Control,
                            c->N2O, c->isLocked, c->isFullyUpgraded});
    for (const auto& e : d.envioronmentList) p.envioronmentList.push_back({e->ID, e->UnlockPrice, e->isLocked});
    return p;
  }
  // Needs a loaded menu scene, as the object is looked up by its path and both results are
  // dereferenced unchecked. It returns the live component, so a test may change the defaults
  // through it.
  static PlayerData& SceneDefaults() { return *GameObject::Find("PlayerDataController/DefaultPlayerData")->GetComponent<PlayerData>(); }

  TempDir data;
  std::unique_ptr<Engine> engine;
};

TEST_F(PlayerDataControllerTest, FirstStartBuildsTheDefaultDataAndSavesIt) {
  // Without this check a file already present would be loaded and the test would not exercise a
  // first start.
  ASSERT_FALSE(std::filesystem::exists(file()));
  PlayerDataController& store = wake();
  const PlayerData& d = SceneDefaults();
  ASSERT_TRUE(store.playerData);
  const PlayerDataSerializeable& p = *store.playerData;
  EXPECT_EQ(p, DefaultsOf(d));
  EXPECT_EQ(onDisk(), p);
  EXPECT_EQ(store.savePath(), file());

  // The menu scene's defaults: five cars with the first open, three
  // environments with the first open, fifteen levels.
  ASSERT_EQ(p.CarsList.size(), 5u);
  ASSERT_EQ(p.envioronmentList.size(), 3u);
  EXPECT_EQ(p.StarsList, std::vector<int>(15, 0));
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(p.CarsList[i].ID, static_cast<int>(i + 1));
    // Only index 0 is open, so the car with ID 1 can be used at once and IDs 2 to 5 start locked.
    EXPECT_EQ(p.CarsList[i].isLocked, i != 0);
  }
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.envioronmentList[i].ID, static_cast<int>(i + 1));
    EXPECT_EQ(p.envioronmentList[i].isLocked, i != 0);
  }
}

TEST_F(PlayerDataControllerTest, DefaultsCopyEveryFieldOfEveryDefaultCar) {
  PlayerDataController& store = wake();
  DataContainerCar& car = *SceneDefaults().CarsList[1];
  // The store has already built and saved a record from the untouched defaults. Changing them now
  // and loading again shows that the call reads the scene's current data and replaces the earlier
  // record.
  car.UpgradeLevel = 3;
  car.isFullyUpgraded = true;
  car.N2O = 77.5f;
  SceneDefaults().envioronmentList[2]->UnlockPrice = 123;
  SceneDefaults().TotalLevels = 4;
  store.LoadSaveDeafultData();
  EXPECT_EQ(*store.playerData, DefaultsOf(SceneDefaults()));
  // Written out by hand so that a field forgotten by both the store and DefaultsOf would still
  // show. Index 1 is the car with ID 2, here with level 3, 77.5 of N2O and both flags true.
  EXPECT_EQ(store.playerData->CarsList[1], (PlayerCar{2, car.UnlockPrice, car.UpgradePrice, 3, car.Speed, car.Acceleration,
                                                      car.Control, 77.5f, true, true}));
  EXPECT_EQ(onDisk(), *store.playerData);
}

TEST_F(PlayerDataControllerTest, ALoadPadsTheStarsKeepsShorterListsAndSavesNothing) {
  PlayerDataSerializeable saved;
  saved.PlayerGold = 7;
  saved.isNotFirstTime = true;
  saved.BestTime = 12.5f;
  // Two cars and ten stars are fewer than the scene's five cars and fifteen levels, and the
  // environment list stays empty.
  saved.CarsList = {{1, 0, 10, 2, 1, 2, 3, 4, false, false}, {2, 5, 20, 0, 5, 6, 7, 8, true, false}};
  saved.StarsList = {3, 2, 1, 0, 3, 3, 2, 1, 1, 2};
  TempDir::Write(file(), SaveCodec::Encode(saved));
  // The raw bytes are kept because a decoded comparison could miss a file that was rewritten with
  // equal contents in another form.
  const std::vector<uint8_t> before = TempDir::Read(file());

  PlayerDataController& store = wake();
  PlayerDataSerializeable expected = saved;
  // Ten stars grow to fifteen by adding five zeros at the end. The two cars and the empty
  // environment list are expected unchanged, so the padding applies to the stars alone.
  expected.StarsList.resize(15, 0);
  EXPECT_EQ(*store.playerData, expected);
  EXPECT_EQ(TempDir::Read(file()), before);

  // Padding during the load lives in memory only. It reaches the file with this explicit save.
  store.Save();
  EXPECT_EQ(onDisk(), expected);
}

TEST_F(PlayerDataControllerTest, ALongerStarListStaysAsItIs) {
  PlayerDataSerializeable saved;
  // Twenty entries exceed the fifteen levels, and cutting the list down would lose stars already
  // earned.
  saved.StarsList.assign(20, 1);
  TempDir::Write(file(), SaveCodec::Encode(saved));
  EXPECT_EQ(wake().playerData->StarsList, std::vector<int>(20, 1));
}

TEST_F(PlayerDataControllerTest, ADamagedFileIsKeptAsideLoggedAndReplacedByDefaults) {
  PlayerDataSerializeable valid;
  valid.StarsList = {1, 2};
  std::vector<uint8_t> whole = SaveCodec::Encode(valid);
  // The cases fail at different depths: a stream cut at half its length, no bytes at all, bytes of
  // another format, and a well-formed stream whose root object has the wrong class.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"cut off", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2), "does not fit in the"},
      {"empty", {}, "the file is empty"},
      {"text", {'h', 'i', '!'}, "not an MS-NRBF stream"},
      {"a promotion file", SaveCodec::Encode(PromoDataSrialized{}), "expected an object of class PlayerDataSerializeable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder per case keeps the name ending in .unreadable free. In a shared folder the
    // second case would be kept under a numbered name instead.
    TempDir folder;
    DataFolder::Set(folder.path());
    std::filesystem::path f = folder / "GameState.Gd";
    TempDir::Write(f, c.bytes);
    // Capturing must begin before the store wakes, because the messages are logged while the scene
    // loads.
    LogCapture log;
    PlayerDataController& store = wake();
    EXPECT_EQ(log.count("error: cannot read " + f.string()), 1);
    EXPECT_TRUE(log.contains(c.reason));
    EXPECT_TRUE(log.contains("kept it as " + f.string() + ".unreadable"));
    EXPECT_EQ(TempDir::Read(folder / "GameState.Gd.unreadable"), c.bytes);
    EXPECT_EQ(*store.playerData, DefaultsOf(SceneDefaults()));
    EXPECT_EQ(SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(f)), *store.playerData);
    // Assigning a new engine in wake() would build it before the old one is destroyed, so the old
    // one is dropped here first, while this case's folder still exists.
    engine.reset();
  }
}

TEST_F(PlayerDataControllerTest, AnotherUnreadableFileDoesNotReplaceTheOneKeptBefore) {
  TempDir::Write(data / "GameState.Gd.unreadable", {'o', 'l', 'd'});
  TempDir::Write(file(), {'n', 'e', 'w'});
  wake();
  EXPECT_EQ(TempDir::Read(data / "GameState.Gd.unreadable"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // The plain name is taken by the older file, so the new one gets the suffix -2 and both survive.
  EXPECT_EQ(TempDir::Read(data / "GameState.Gd.unreadable-2"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST_F(PlayerDataControllerTest, ADirectoryInPlaceOfTheFileIsMovedAside) {
  // The nested folder makes the directory non-empty, so the later check shows that it was moved
  // with its contents rather than emptied or deleted.
  std::filesystem::create_directories(file() / "inside");
  LogCapture log;
  wake();
  EXPECT_TRUE(log.contains("is not a regular file"));
  EXPECT_TRUE(std::filesystem::is_directory(data / "GameState.Gd.unreadable" / "inside"));
  EXPECT_EQ(onDisk(), *PlayerDataController::Instance->playerData);
}

TEST_F(PlayerDataControllerTest, AFailedSaveIsLoggedAndKeepsTheOldFile) {
  PlayerDataController& store = wake();
  const std::vector<uint8_t> before = TempDir::Read(file());
  // A directory where the temporary file goes makes the save fail (even for root).
  std::filesystem::create_directory(data / "GameState.Gd.tmp");
  // Makes memory differ from disk, so a save that went through would be visible in the file's
  // bytes.
  store.playerData->PlayerGold = 999;
  {
    LogCapture log;
    store.Save();
    EXPECT_EQ(log.count("error: saving failed, the previous file is kept: cannot remove " + file().string() + ".tmp"), 1);
  }
  EXPECT_EQ(TempDir::Read(file()), before);

  // A temporary file left over by a crash is simply written over.
  std::filesystem::remove(data / "GameState.Gd.tmp");
  TempDir::Write(data / "GameState.Gd.tmp", {'x'});
  // The failed save left the 999 in memory, so trying again without setting it once more is enough
  // to write it.
  store.Save();
  EXPECT_EQ(onDisk().PlayerGold, 999);
  EXPECT_FALSE(std::filesystem::exists(data / "GameState.Gd.tmp"));
}

TEST_F(PlayerDataControllerTest, TheStoreSurvivesSceneLoadsAndASecondStoreGivesWay) {
  TempContent content;
  content.file("scenes/build.json", R"({"scenes": ["UIScene", "Other"]})");
  // The temporary stream lives until the end of the full expression, so its buffer stays valid
  // while the iterators read the whole scene.
  content.file("scenes/UIScene.json", std::string(std::istreambuf_iterator<char>(std::ifstream(CA_CONTENT_DIR "/scenes/UIScene.json").rdbuf()), {}));
  // The menus' pictures and the garage's cars with what they are made of.
  for (const char* folder : {"sprites", "prefabs", "animations", "meshes", "materials", "textures"})
    std::filesystem::copy(std::string(CA_CONTENT_DIR) + "/" + folder, content.dir() / folder);
  content.scene("Other", R"({"objects": [{"name": "Thing"}]})");
  engine = std::make_unique<Engine>(Engine::Settings{content.dir()});
  engine->scenes().loadNow("UIScene");
  PlayerDataController& first = *PlayerDataController::Instance;
  // Holding a second shared pointer lets the later check compare identity: the store must keep
  // this very record, not an equal copy.
  std::shared_ptr<PlayerDataSerializeable> record = first.playerData;
  engine->scenes().loadNow("Other");
  ASSERT_EQ(PlayerDataController::Instance.get(), &first);
  EXPECT_EQ(first.playerData, record);

  record->PlayerGold = 1;  // changed, not saved
  engine->scenes().loadNow("UIScene");
  engine->runFrame(1.0f / 60);
  // Compared by address, because a new store that had loaded the same file could look equal. Its
  // gold would also be the saved value and not the 1 set above.
  EXPECT_EQ(PlayerDataController::Instance.get(), &first) << "the menu scene's new store gave way";
  EXPECT_EQ(PlayerDataController::Instance->playerData->PlayerGold, 1) << "unsaved changes are not lost";
  EXPECT_EQ(GameObject::FindObjectsOfType<PlayerDataController>(true).size(), 1u) << "stores do not pile up";
}

TEST_F(PlayerDataControllerTest, AStoreWithoutDefaultDataLogsAndStartsWithEmptyLists) {
  TempContent content;
  content.file("scenes/build.json", R"({"scenes": ["S"]})");
  // The component is given no default data object, which leads to the error checked below. The
  // store still wakes with a usable, empty record and saves it.
  content.scene("S", R"({"objects": [{"name": "Store", "components": [{"type": "PlayerDataController"}]}]})");
  engine = std::make_unique<Engine>(Engine::Settings{content.dir()});
  LogCapture log;
  engine->scenes().loadNow("S");
  EXPECT_TRUE(log.contains("error: PlayerDataController on \"Store\" has no defaultPlayerDataObject with a PlayerData"));
  EXPECT_EQ(*PlayerDataController::Instance->playerData, PlayerDataSerializeable{});
  EXPECT_EQ(onDisk(), PlayerDataSerializeable{});
}

}  // namespace
