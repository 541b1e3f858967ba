// Mode, environment and level selection on the real menu scene: what each
// choice sets, buying environments, the level buttons from the record,
// unlocking the next level and the loads into the race scene.
#include <algorithm>

#include "core/save/SaveCodec.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "menus/LevelUIController.h"
#include "menus/MenuWorld.h"

using namespace ca;
using Mode = MConstants::GAME_MODES;

namespace {

class SelectionTest : public MenuWorld {
 protected:
  // Decodes the save file afresh on each call, so a check made through it sees what was written
  // out and not the record still in memory.
  PlayerDataSerializeable onDisk() const {
    return save::SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(data / "GameState.Gd"));
  }
  // Runs frames until the race scene is the active one; false after 30.
  bool RaceLoads() {
    for (int i = 0; i < 30; ++i) {
      if (SceneManager::GetActiveScene().name == "Crash_Arena_Env") return true;
      Frame();
    }
    return false;
  }
  // Opens the levels by way of the second mode button, which sets Mode::LEVEL. Tests write their
  // record fields before calling this, because the level screen takes its selection from the
  // record as it opens.
  void ToLevelSelection() {
    nav().StartMenuDrive();
    nav().openGameModesMenu();
    Tap(Menu("ModeSelection/Mode2"));
  }
  // Which of the four looks of a level control shows.
  std::string Look(int n) {
    // Joins the parts with "+", so a control showing two at once gives "Button+Current" and one
    // showing none gives an empty string; neither matches an expected single look.
    std::string shown;
    for (const char* part : {"Button", "Current", "FreeLocked", "Lock"})
      if (Shown(Level(n, part))) shown += (shown.empty() ? "" : "+") + std::string(part);
    return shown;
  }
};

TEST_F(SelectionTest, LevelModeGoesOnToTheLevelsAndFreeAndMegaLoadTheRaceBehindTheLoadingPopup) {
  Enter();
  ToLevelSelection();
  EXPECT_EQ(MConstants::CurrentGameMode, Mode::LEVEL);
  EXPECT_EQ(nav().menusStack.back(), MenuNames::ENVIORNMENT_SELECTION);
  EXPECT_FALSE(nav().isSubMenuVisible);

  for (int id : {1, 3}) {
    SCOPED_TRACE(id);
    // Each pass starts over from Enter(), since the one before it ended in the race scene.
    Enter();
    nav().StartMenuDrive();
    nav().openGameModesMenu();
    ForgetAds();
    LogCapture log;  // without a publisher SDK each ad asked for is a logged error, in order
    // Start from LEVEL, so that either tap has to change the mode, and from level 4, so that a
    // reset of the number would show.
    MConstants::CurrentGameMode = Mode::LEVEL;
    MConstants::CurrentLevelNumber = 4;
    Tap(Menu("ModeSelection/Mode" + std::to_string(id)));
    EXPECT_EQ(MConstants::CurrentGameMode, id == 1 ? Mode::FREE : Mode::MEGA);
    EXPECT_EQ(MConstants::CurrentLevelNumber, 4) << "the mode leaves the level number";
    EXPECT_EQ(nav().currentMenuName, MenuNames::MODE_SELCT_MENU);
    EXPECT_TRUE(Shown(Popup("Loading")));
    if (id == 3) {
      EXPECT_EQ(AdsAsked(), (Ads{.black = 1, .box = 1}));
      const std::vector<std::string>& lines = log.lines();
      // Index of the first logged line containing the text, or lines.size() when there is none;
      // the counts checked above make sure both lines exist.
      auto at = [&](const char* what) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; }) -
               lines.begin();
      };
      EXPECT_LT(at("ADManager.ShowBlackAd"), at("ADManager.ShowBox")) << "the black ad, then the box";
    } else {
      EXPECT_EQ(AdsAsked(), Ads{});
    }
    // Read before the race loads, while the menu's popup is still there to ask.
    float fill = Get<Image>(Popup("Loading/Bar/Fill")).fillAmount;
    EXPECT_TRUE(RaceLoads());
    EXPECT_GE(fill, 0.0f);
  }
}

TEST_F(SelectionTest, ALockedEnvironmentIsOfferedForItsPriceInGold) {
  struct Case {
    int gold, price;
    const char* popup;
  };
  // A price equal to the gold is still affordable; one piece more is not.
  for (Case c : {Case{500, 500, "EnvUnlock"}, Case{500, 501, "OutOfCash"}}) {
    SCOPED_TRACE(c.popup);
    Enter();
    // Set to the opposite of what the out-of-cash case expects, so the tap itself has to clear it.
    OutOfCashMenu::isCarBuy = true;
    record().PlayerGold = c.gold;
    // The list counts from 0 and CurrentEnvironment from 1: entry 1 is Arena2, and tapping it
    // selects environment 2.
    record().envioronmentList[1].UnlockPrice = c.price;
    record().envioronmentList[1].isLocked = true;
    ToLevelSelection();
    Frame();
    EXPECT_TRUE(Shown(Menu("EnvironmentSelection/Arena2/Lock")));
    EXPECT_FALSE(Shown(Menu("EnvironmentSelection/Arena1/Lock")));
    EXPECT_EQ(Get<Text>(Menu("EnvironmentSelection/Arena2/Lock/Price")).text, std::to_string(c.price));
    Tap(Menu("EnvironmentSelection/Arena2"));
    EXPECT_EQ(record().CurrentEnvironment, 2);
    EXPECT_EQ(nav().subMenusList[static_cast<size_t>(nav().currentSubMenu)]->name, c.popup);
    EXPECT_EQ(record().PlayerGold, c.gold) << "nothing is bought yet";
    if (std::string(c.popup) == "OutOfCash") {
      EXPECT_FALSE(OutOfCashMenu::isCarBuy);
      EXPECT_EQ(Get<Text>(Popup("OutOfCash/Box/Face/Missing")).text, "1");
      EXPECT_EQ(Get<Text>(Popup("OutOfCash/Box/Face/Have")).text, "500");
      continue;
    }
    EXPECT_EQ(Get<Text>(Popup("EnvUnlock/Box/Face/Price")).text, "500");
    Tap(Popup("EnvUnlock/Box/Face/Yes"));
    EXPECT_EQ(record().PlayerGold, 0);
    EXPECT_FALSE(record().envioronmentList[1].isLocked);
    EXPECT_FALSE(onDisk().envioronmentList[1].isLocked) << "the purchase is saved at once";
    EXPECT_EQ(onDisk().PlayerGold, 0);
    EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Gold/Value").text, "0");
    EXPECT_TRUE(Shown(Popup("Loading")));
    EXPECT_TRUE(RaceLoads()) << "the bought environment loads";
  }
}

TEST_F(SelectionTest, LevelButtonsShowTheirLockAndStarsFromTheRecord) {
  Enter();
  record().LastUnlockedLevel = 4;
  record().currentSelectLevel = 2;
  // One entry per level, starting with level 1: the second entry, 2, is drawn as "**." on level 2.
  record().StarsList = {3, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ToLevelSelection();
  EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
  struct Case {
    int level;
    const char* look;
    const char* stars;
  };
  // With level 4 unlocked last, 1 to 4 are playable, and the selected 2 shows as Current; only 5,
  // the next one, is offered for unlocking, and the levels checked beyond it show Lock.
  for (Case c : {Case{1, "Button", "***"}, Case{2, "Current", "**."}, Case{3, "Button", "..."}, Case{4, "Button", "*.."},
                 Case{5, "FreeLocked", "..."}, Case{6, "Lock", "..."}, Case{15, "Lock", "..."}}) {
    EXPECT_EQ(Look(c.level), c.look) << "level " << c.level;
    EXPECT_EQ(Stars(c.level), c.stars) << "level " << c.level;
    EXPECT_EQ(Get<Text>(Level(c.level, "Number")).text, std::to_string(c.level));
  }

  Tap(Level(6, "Lock"));
  EXPECT_FALSE(nav().isSubMenuVisible) << "a level beyond the next does nothing";
  Tap(Level(5, "FreeLocked"));
  EXPECT_EQ(nav().currentSubMenu, SubMenuNames::LEVEL_UNLOCK_POPUP);
  EXPECT_TRUE(nav().isSubMenuVisible);
  Tap(Popup("LevelUnlock/Box/Face/Yes"));
  EXPECT_EQ(record().LastUnlockedLevel, 5);
  // The selection moves on by one, from 2 to 3, not to the level just unlocked.
  EXPECT_EQ(record().currentSelectLevel, 3);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_EQ(onDisk().LastUnlockedLevel, 5) << "the unlock is saved at once";
  EXPECT_EQ(Look(5), "Button");
  EXPECT_EQ(Look(3), "Current");
  EXPECT_EQ(Look(6), "FreeLocked");
  EXPECT_FALSE(nav().isSubMenuVisible);
}

TEST_F(SelectionTest, AMegaUnlockRaisesTheMegaFieldsAndOpeningTheLevelsTakesTheLevelModeSelection) {
  Enter();
  // The level and mega fields get different values, so the numbers below tell which were read:
  // opening the screen gives 6 from the level selection, while the unlock moves the mega selection
  // from 1 to 2.
  record().currentSelectLevel = 6;
  record().LastUnlockedRaceModeLevel = 2;
  record().currentSelectRaceModeLevel = 1;
  MConstants::CurrentGameMode = Mode::MEGA;
  // Opened directly, since going through the mode button would set LEVEL again.
  nav().showMenu(MenuNames::ENVIORNMENT_SELECTION);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 6);
  EXPECT_EQ(Look(2), "Button");
  EXPECT_EQ(Look(3), "FreeLocked");
  Tap(Level(3, "FreeLocked"));
  Tap(Popup("LevelUnlock/Box/Face/Yes"));
  EXPECT_EQ(record().LastUnlockedRaceModeLevel, 3);
  EXPECT_EQ(record().currentSelectRaceModeLevel, 2);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
  EXPECT_EQ(record().LastUnlockedLevel, 1);
}

TEST_F(SelectionTest, APlayableLevelIsSelectedAndLoadsOnALaterFrame) {
  Enter();
  record().LastUnlockedLevel = 4;
  // Not 1, so the tap's return to environment 1 can be seen.
  record().CurrentEnvironment = 3;
  ToLevelSelection();
  Tap(Level(3, "Button"));
  EXPECT_EQ(record().currentSelectLevel, 3);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_EQ(record().CurrentEnvironment, 1);
  EXPECT_TRUE(Shown(Popup("Loading"))) << "the loading popup shows at once";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
  EXPECT_TRUE(RaceLoads());
  EXPECT_EQ(MConstants::CurrentGameMode, Mode::LEVEL);
}

}  // namespace
