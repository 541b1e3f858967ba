// The promotion store over the real menu scene and real files.
#include <gtest/gtest.h>

#include <memory>

#include "ads/PromoDataController.h"
#include "core/save/SaveCodec.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

using namespace ca;
using save::SaveCodec;

namespace {

// Each test first prepares the data folder, then calls wake to start the engine and load the menu
// scene, whose store reads or creates its file on the way.
class PromoDataControllerTest : public testing::Test {
 protected:
  // Has to happen before wake, or the store would work in another folder than the test's own.
  void SetUp() override { DataFolder::Set(data.path()); }
  PromoDataController& wake() {
    engine = std::make_unique<Engine>(Engine::Settings{CA_CONTENT_DIR});
    engine->scenes().loadNow("UIScene");
    // A failure here can't end the test: the ASSERT macros need a function that returns void, and
    // this one returns the store.
    EXPECT_TRUE(PromoDataController::Instance);
    return *PromoDataController::Instance;
  }
  std::filesystem::path file() const { return data / "Promodata.Gd"; }
  // Decodes the bytes on disk without going through the store, so a test sees what was really
  // saved.
  PromoDataSrialized onDisk() const { return SaveCodec::Decode<PromoDataSrialized>(TempDir::Read(file())); }

  TempDir data;
  // Declared after data, so it is destroyed first, while the folder still exists.
  std::unique_ptr<Engine> engine;
};

TEST_F(PromoDataControllerTest, FirstStartCopiesTheDefaultGamesAndSavesThem) {
  PromoDataController& store = wake();
  const auto& games = store.playerData->PromoListList;
  ASSERT_EQ(games.size(), 3u);
  for (size_t i = 0; i < games.size(); ++i) {
    // The expected values come from the scene's own default objects, so the test follows a change
    // to a game's link there. The Ids must still run 1, 2, 3.
    const PromoDataScript& d = *GameObject::Find("PromoDataController/DefaultPromoData")->GetComponent<PromoData>()->PromoListList[i];
    EXPECT_EQ(games[i], (PromoDataSerializeableScript{d.Id, d.gameLink, d.isPromoClicked}));
    EXPECT_EQ(games[i].Id, static_cast<int>(i + 1));
    // A search that may only match at position 0 is a test for the prefix.
    EXPECT_EQ(games[i].gameLink.rfind("https://", 0), 0u);
  }
  EXPECT_EQ(onDisk(), *store.playerData);
  EXPECT_EQ(store.savePath(), file());
}

TEST_F(PromoDataControllerTest, AFileIsUsedAsItIsAndLogsItsPath) {
  PromoDataSrialized saved;
  // One game with Id 2, where the defaults are three games starting at Id 1: falling back to the
  // defaults or mixing them in would break the comparison.
  saved.PromoListList = {{2, "https://example.org/two", true}};
  TempDir::Write(file(), SaveCodec::Encode(saved));
  LogCapture log;
  PromoDataController& store = wake();
  EXPECT_EQ(*store.playerData, saved);
  EXPECT_TRUE(log.contains("info: Path " + data.path().string() + "/Promodata.Gd"));

  store.playerData->PromoListList[0].isPromoClicked = false;
  store.Save();
  EXPECT_FALSE(onDisk().PromoListList[0].isPromoClicked);
}

TEST_F(PromoDataControllerTest, AnUnreadableFileIsKeptAsideAndReplacedByDefaults) {
  // Three bytes that don't decode as a save; the same three must turn up in the file kept aside.
  TempDir::Write(file(), {0, 1, 2});
  LogCapture log;
  PromoDataController& store = wake();
  EXPECT_TRUE(log.contains("kept it as " + file().string() + ".unreadable"));
  EXPECT_EQ(TempDir::Read(data / "Promodata.Gd.unreadable"), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(store.playerData->PromoListList.size(), 3u);
  EXPECT_EQ(onDisk(), *store.playerData);
}

TEST_F(PromoDataControllerTest, TheStoreOfTheRunStaysWhenTheMenuSceneComesBack) {
  PromoDataController& first = wake();
  first.playerData->PromoListList[0].isPromoClicked = true;  // changed, not saved
  engine->scenes().loadNow("UIScene");
  // Gives the extra store a frame to go away before the stores are counted.
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(PromoDataController::Instance.get(), &first) << "the menu scene's new store gave way";
  EXPECT_TRUE(PromoDataController::Instance->playerData->PromoListList[0].isPromoClicked) << "unsaved changes are not lost";
  EXPECT_EQ(GameObject::FindObjectsOfType<PromoDataController>(true).size(), 1u) << "stores do not pile up";
}

}  // namespace
