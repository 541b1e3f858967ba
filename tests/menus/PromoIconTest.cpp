// The main menu's promotion icon on the real menu scene and a real
// promotion file: every game through to none, ties of Id, and a missing
// picture or a damaged file.
#include <algorithm>
#include <set>

#include "ads/PromoClickController.h"
#include "core/PromoDataSrialized.h"
#include "core/save/SaveCodec.h"
#include "engine/base/Log.h"
#include "menus/MenuWorld.h"

using namespace ca;

namespace {

// Follows a promoted game from the icon to its link and its flag in the promotion file. A tap
// marks the shown game, saves the list, opens the link and picks another unmarked game, or hides
// the picture when none is left. Tests steer the pick by setting flags in the live list and
// refreshing the icon, then compare with the file. Changes to the content folder or the file
// itself are made before Enter creates an engine, because a running one has already read them.
class PromoIconTest : public MenuWorld {
 protected:
  static constexpr const char* Icon = "MenuCanvas/Menus/MainMenu/Promo";
  static constexpr const char* Picture = "MenuCanvas/Menus/MainMenu/Promo/Picture";
  PromoClickController& icon() { return Get<PromoClickController>(Icon); }
  // The live list, by reference: a flag changed here counts at the next refresh but is not in the
  // file until something saves it.
  std::vector<PromoDataSerializeableScript>& games() { return PromoDataController::Instance->playerData->PromoListList; }
  PromoDataSrialized onDisk() const { return save::SaveCodec::Decode<PromoDataSrialized>(TempDir::Read(data / "Promodata.Gd")); }
  std::string shownPicture() { return Get<Image>(Picture).sprite.name(); }
};

TEST_F(PromoIconTest, EachTapMarksTheShownGameOpensItsLinkAndShowsAnotherUntilNoneIsLeft) {
  OpenedLinks links;
  Enter();
  std::set<int> tapped;
  std::vector<std::string> expectedLinks;
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_TRUE(Shown(Picture)) << "tap " << tap;
    ASSERT_TRUE(icon().shown());
    // Id and link are read before the tap, because the tap already moves the icon on to another
    // game.
    int id = icon().shown()->Id;
    EXPECT_FALSE(tapped.count(id)) << "a tapped game never shows again";
    EXPECT_EQ(shownPicture(), "Promo" + std::to_string(id));
    expectedLinks.push_back(icon().shown()->gameLink);
    Tap(Picture);
    tapped.insert(id);
    // Looks at every entry after every tap, so marking a wrong game fails as surely as not marking
    // the tapped one.
    for (const PromoDataSerializeableScript& g : onDisk().PromoListList)
      EXPECT_EQ(g.isPromoClicked, tapped.count(g.Id) == 1) << "saved at once, game " << g.Id;
  }
  EXPECT_FALSE(Shown(Picture)) << "every game was tapped";
  // The opened links come back sorted, because their openers may finish in any order, so the
  // expected ones are sorted too.
  std::sort(expectedLinks.begin(), expectedLinks.end());
  EXPECT_EQ(links.await(3), expectedLinks);

  engine.reset();  // the next start reads the flags from the file
  Enter();
  EXPECT_FALSE(Shown(Picture));
}

TEST_F(PromoIconTest, WithTwoGamesTappedTheThirdAlwaysShowsAndATiedIdMarksBoth) {
  Enter();
  games()[0].isPromoClicked = games()[2].isPromoClicked = true;
  // Each refresh shows game 2, or hides the icon after 12 unlucky picks ((2/3)^12, under 1 %).
  int shown = 0;
  for (int i = 0; i < 100; ++i) {
    icon().refreshPromoData();
    if (!Shown(Picture)) continue;
    ++shown;
    EXPECT_EQ(icon().shown()->Id, 2);
    EXPECT_EQ(shownPicture(), "Promo2");
  }
  // (2/3)^12 is about 0.008, so fewer than one refresh in 100 is expected to hide the icon; 95
  // leaves room for chance.
  EXPECT_GE(shown, 95);
  // Gives the third entry the second one's Id and clears its flag. Only a search by Id over the
  // whole list marks both, and with the first game still marked nothing is left to show.
  games()[2].Id = 2;
  games()[2].isPromoClicked = false;
  nav().promo = games()[1];
  nav().PromoteGame();
  EXPECT_TRUE(onDisk().PromoListList[1].isPromoClicked);
  EXPECT_TRUE(onDisk().PromoListList[2].isPromoClicked) << "every entry with that Id";
  EXPECT_FALSE(Shown(Picture)) << "the navigator's pick found no game left";
}

TEST_F(PromoIconTest, AMissingPictureOrADamagedFileIsLoggedAndTheMenusStillOpen) {
  // The game's content without the third game's picture.
  TempDir copy;
  std::filesystem::create_directories(copy / "scenes");
  for (const char* scene : {"build.json", "UIScene.json"})
    std::filesystem::copy(std::string(CA_CONTENT_DIR) + "/scenes/" + scene, copy / "scenes" / scene);
  for (const char* folder : {"sprites", "prefabs", "animations", "meshes", "materials", "textures"})
    std::filesystem::copy(std::string(CA_CONTENT_DIR) + "/" + folder, copy / folder);
  std::filesystem::remove(copy / "sprites" / "Promo3.png");
  // Has to be set before Enter, which passes the folder to the engine only when it creates one.
  content = copy.path();
  LogCapture log;
  Enter();
  EXPECT_TRUE(Shown(Menu("MainMenu/Play"))) << "the menus open";
  // Leaves game 3 as the sole candidate, so a pick can only land on the game whose picture was
  // removed.
  for (PromoDataSerializeableScript& g : games()) g.isPromoClicked = g.Id != 3;
  // Drops what was logged during entry, so the message must come from the refresh below.
  log.clear();
  icon().refreshPromoData();
  EXPECT_FALSE(Shown(Picture));
  EXPECT_TRUE(log.contains("there is no picture for promoted game 3"));

  engine.reset();
  content = CA_CONTENT_DIR;
  // Written while no engine exists, so the store meets the unreadable file when the next Enter
  // wakes it.
  TempDir::Write(data / "Promodata.Gd", {0x00, 0x01, 0xff, 0x13});
  Enter();
  EXPECT_TRUE(Shown(Menu("MainMenu/Play")));
  EXPECT_TRUE(Shown(Picture)) << "the default games show again";
  EXPECT_TRUE(std::filesystem::exists(data / "Promodata.Gd.unreadable")) << "the damaged file is kept aside";
}

}  // namespace
