// A save holding values the game never writes (stars of 7 and -2, negative
// gold, the largest int, a car and levels beyond their lists) through the
// real menu scene: every menu opens, shows clamped values, pays rewards
// without wrapping and sells only what the shown balance affords.
#include <climits>

#include "core/save/SaveCodec.h"
#include "menus/MenuWorld.h"

using namespace ca;

namespace {

class ImpossibleRecordMenus : public MenuWorld {
 protected:
  PlayerDataSerializeable onDisk() const {
    return save::SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(data / "GameState.Gd"));
  }
  // The record as a damaged or edited save would bring it, on disk and in the store.
  void Impossible(int gold, int cash) {
    Enter();
    PlayerDataSerializeable& p = record();
    p.PlayerGold = gold;
    p.PlayerCash = cash;
    p.StarsList.assign(15, 0);
    p.StarsList[0] = 7;
    p.StarsList[1] = -2;
    p.CurrentSelectedVehicle = 99;
    p.LastUnlockedLevel = 999;
    p.currentSelectLevel = 999;
    PlayerDataController::Instance->Save();
    Enter();
  }
  std::string text(const std::string& path) { return Get<Text>(path).text; }
  std::string popupShown() { return nav().subMenusList[static_cast<size_t>(nav().currentSubMenu)]->name; }
};

TEST_F(ImpossibleRecordMenus, EveryMenuShowsClampedValuesAndBuysOnlyWhatTheBalanceAffords) {
  const struct {
    const char* what;
    int gold, cash;
    const char* goldShown;
    const char* cashShown;
    bool affordsArena2;  // 1500 gold
  } cases[] = {
      {"gold of -50", -50, -50, "0", "0", false},
      {"the least int", INT_MIN, INT_MIN, "0", "0", false},
      {"the largest int", INT_MAX, INT_MAX, "2147483647", "2147483647", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Impossible(c.gold, c.cash);
    EXPECT_EQ(text("MenuCanvas/TopBar/Gold/Value"), c.goldShown);
    EXPECT_EQ(text("MenuCanvas/TopBar/Cash/Value"), c.cashShown);

    // The garage shows the last car for a selection of 99, as the race places
    // it, and sells nothing: the record holds no car 99.
    nav().StartMenuDrive();
    Frames(2);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Shown("GarageSet/Cars/Car" + std::to_string(n)), n == 5) << "car " << n;
    EXPECT_FALSE(Shown(Menu("Garage/Buy")));
    nav().openCarUnlockPopup();
    EXPECT_FALSE(nav().isSubMenuVisible);
    nav().BackToStartMenu();
    Frames(2);
    EXPECT_EQ(record().CurrentSelectedVehicle, 99) << "the selection stays as the file holds it";

    // The level buttons: stars of 0 to 3, level 15 the current one for a selection of 999.
    nav().showMenu(MenuNames::MODE_SELCT_MENU);
    Tap(Menu("ModeSelection/Mode2"));
    Frame();
    ASSERT_EQ(nav().currentMenuName, MenuNames::ENVIORNMENT_SELECTION);
    EXPECT_EQ(Stars(1), "***");
    EXPECT_EQ(Stars(2), "...");
    EXPECT_TRUE(Shown(Level(15, "Current")));
    EXPECT_FALSE(Shown(Level(15, "Lock")));
    EXPECT_EQ(MConstants::CurrentLevelNumber, 15);
    EXPECT_EQ(onDisk().StarsList[0], 7) << "the file keeps what it held";
    EXPECT_EQ(onDisk().currentSelectLevel, 999);

    // An arena is sold against the gold as shown, never into more debt.
    Tap(Menu("EnvironmentSelection/Arena2"));
    ASSERT_EQ(popupShown(), c.affordsArena2 ? "EnvUnlock" : "OutOfCash");
    if (c.affordsArena2) {
      Tap(Popup("EnvUnlock/Box/Face/Yes"));
      EXPECT_EQ(record().PlayerGold, INT_MAX - 1500);
    } else {
      EXPECT_EQ(text(Popup("OutOfCash/Box/Face/Have")), "0");
      EXPECT_EQ(text(Popup("OutOfCash/Box/Face/Missing")), "1500");
      EXPECT_EQ(record().PlayerGold, c.gold) << "nothing is bought";
    }

    // Rewards on the balance the file held; on the largest one they stay at it.
    record().PlayerGold = c.gold;
    record().Rank = c.gold;
    nav().showSubMenu(SubMenuNames::CONGRATS_POPUP);
    Tap(Popup("Congrats/Box/Face/Ok"));
    nav().showSubMenu(SubMenuNames::LEVEL_UP);
    EXPECT_EQ(text(Popup("LevelUp/Box/Face/Rank")), c.gold == INT_MAX ? "2147483647" : std::to_string(c.gold + 1));
    Tap(Popup("LevelUp/Box/Face/Ok"));
    const int paid = c.gold == INT_MAX ? INT_MAX : c.gold + 100;
    EXPECT_EQ(record().PlayerGold, paid);
    EXPECT_EQ(onDisk().PlayerGold, paid);
    EXPECT_EQ(record().Rank, c.gold == INT_MAX ? INT_MAX : c.gold + 1);
  }
}

TEST_F(ImpossibleRecordMenus, AnArenaWithANegativePriceIsNeitherOfferedNorSold) {
  Enter();
  record().PlayerGold = 100;
  record().envioronmentList.at(1).UnlockPrice = -1500;
  PlayerDataController::Instance->Save();
  Enter();
  nav().showMenu(MenuNames::MODE_SELCT_MENU);
  Tap(Menu("ModeSelection/Mode2"));
  Frame();
  Tap(Menu("EnvironmentSelection/Arena2"));
  EXPECT_FALSE(nav().isSubMenuVisible) << "no purchase is offered";
  // Even confirmed from a popup left open, nothing is sold.
  nav().showSubMenu(SubMenuNames::ENV_UNLOCK_POPUP);
  Tap(Popup("EnvUnlock/Box/Face/Yes"));
  EXPECT_EQ(record().PlayerGold, 100);
  EXPECT_TRUE(record().envioronmentList.at(1).isLocked);
  EXPECT_EQ(onDisk().PlayerGold, 100);
  EXPECT_EQ(onDisk().envioronmentList.at(1).UnlockPrice, -1500) << "the file keeps what it held";
}

}  // namespace
