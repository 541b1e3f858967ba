// The navigator on the real menu scene: the history stack and the back key,
// popups, the entry sequence, and buy or upgrade offers by balance.
#include <functional>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "support/TempDir.h"
#include "menus/MenuWorld.h"

using namespace ca;

namespace {

// The tests move the navigator by its own methods, by taps and by the Escape key, then compare its
// state (current menu, history, popup flag) with the panels and popups that are really active.
// Enter called again builds the scene anew while the record in memory carries over, so a test can
// change record() and enter again without saving. Static flags and ad requests also outlast a
// single step, so tests reset them just before the action they measure.
class MainMenuManagerTest : public MenuWorld {
 protected:
  // Exactly the current menu's panel shows.
  void ExpectOnlyPanel(MenuNames menu) {
    // A panel's place in menusList has to equal its MenuNames value; reordering either one alone
    // breaks this check.
    for (size_t i = 0; i < nav().menusList.size(); ++i)
      EXPECT_EQ(nav().menusList[i]->activeSelf(), i == static_cast<size_t>(menu)) << "panel " << i;
  }
  // Looks at the popup objects themselves and not at isSubMenuVisible, so a popup left active
  // behind another one is found too.
  std::vector<std::string> openPopups() {
    std::vector<std::string> open;
    for (const Ref<GameObject>& p : nav().subMenusList)
      if (p->activeSelf()) open.push_back(p->name);
    return open;
  }
};

using M = MenuNames;

TEST_F(MainMenuManagerTest, TheHistoryStackAndTheBackKey) {
  using Step = std::function<void(MainMenuManager&)>;
  const Step back = [](MainMenuManager& n) { n.handleBackMenu(); };
  const Step garage = [](MainMenuManager& n) { n.StartMenuDrive(); };
  const Step modes = [](MainMenuManager& n) { n.openGameModesMenu(); };
  // This pushes the main menu on top and does not clear the history: main, garage, main. A back
  // step then pops to the garage.
  const Step home = [](MainMenuManager& n) { n.BackToStartMenu(); };
  const Step settings = [](MainMenuManager& n) { n.openSettings(); };
  // Showing the menu that is already open still adds an entry, which later takes a back step of
  // its own.
  const Step garageAgain = [](MainMenuManager& n) { n.showMenu(M::VEHICLE_MENU); };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    MenuNames menu;
    // Oldest menu first; the last entry is the menu now showing.
    std::vector<MenuNames> history;
  };
  const std::vector<Case> cases = {
      {"back on the main menu right after entry", {back}, M::MAIN_MENU, {M::MAIN_MENU}},
      {"back with a popup open closes only the popup", {garage, settings, back}, M::VEHICLE_MENU, {M::MAIN_MENU, M::VEHICLE_MENU}},
      {"main, garage, modes, back", {garage, modes, back}, M::VEHICLE_MENU, {M::MAIN_MENU, M::VEHICLE_MENU}},
      {"main, garage, modes, back twice", {garage, modes, back, back}, M::MAIN_MENU, {M::MAIN_MENU}},
      {"a third back does nothing", {garage, modes, back, back, back}, M::MAIN_MENU, {M::MAIN_MENU}},
      {"the main menu pushed again: back shows the garage", {garage, home, back}, M::VEHICLE_MENU, {M::MAIN_MENU, M::VEHICLE_MENU}},
      {"the menu showing pushed again", {garage, garageAgain}, M::VEHICLE_MENU, {M::MAIN_MENU, M::VEHICLE_MENU, M::VEHICLE_MENU}},
      {"and one back step", {garage, garageAgain, back}, M::VEHICLE_MENU, {M::MAIN_MENU, M::VEHICLE_MENU}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new entry, which starts the history again with the main menu alone.
    Enter();
    for (const Step& s : c.steps) s(nav());
    EXPECT_EQ(nav().currentMenuName, c.menu);
    EXPECT_EQ(nav().menusStack, c.history);
    EXPECT_FALSE(nav().isSubMenuVisible);
    EXPECT_TRUE(openPopups().empty());
    ExpectOnlyPanel(c.menu);
    EXPECT_EQ(Shown("MenuCanvas/TopBar/Back"), c.menu != M::MAIN_MENU);
  }
}

TEST_F(MainMenuManagerTest, EscapeTheOnScreenBackControlAndTheirAds) {
  Enter();
  Tap(Menu("MainMenu/Play"));
  ASSERT_EQ(nav().currentMenuName, M::VEHICLE_MENU);
  // Clears what the entry and the tap may have asked for, so only the back step is counted.
  ForgetAds();
  Input::SetKey(KeyCode::Escape, true);  // down for this frame's updates
  nav().Update();
  // The key is released and the frame ended, so that later updates do not take the same press for
  // another step back.
  Input::SetKey(KeyCode::Escape, false);
  Input::NewFrame();
  EXPECT_EQ(nav().currentMenuName, M::MAIN_MENU);
  // Naming one field leaves the others at their defaults, so the comparison also fails if another
  // ad was asked for.
  EXPECT_EQ(AdsAsked(), (Ads{.white = 1})) << "a step back asks for the white ad";

  Tap(Menu("MainMenu/Play"));
  nav().openSettings();
  ForgetAds();
  // The same control does two things: with a popup open it closes that and keeps the menu, and
  // only the next tap leaves the garage.
  Tap("MenuCanvas/TopBar/Back");
  EXPECT_FALSE(nav().isSubMenuVisible);
  EXPECT_EQ(nav().currentMenuName, M::VEHICLE_MENU);
  EXPECT_EQ(AdsAsked(), (Ads{.black = 1})) << "closing a popup asks for the black ad";
  Tap("MenuCanvas/TopBar/Back");
  EXPECT_EQ(nav().currentMenuName, M::MAIN_MENU);
}

TEST_F(MainMenuManagerTest, OnePopupAtATime) {
  Enter();
  nav().openSettings();
  // Called without closing settings first, so opening the second popup has to close the first.
  nav().AdGold();
  EXPECT_EQ(openPopups(), std::vector<std::string>{"FreeGold"});
  EXPECT_EQ(nav().currentSubMenu, SubMenuNames::FREE_GOLD_POPUP);
  nav().CloseSubMenu();
  EXPECT_TRUE(openPopups().empty());
  EXPECT_EQ(nav().currentMenuName, M::MAIN_MENU) << "popups leave the menu as it was";
}

TEST_F(MainMenuManagerTest, EveryEntryShowsTheRecordAndAppliesItsSettings) {
  Enter();
  record().PlayerGold = 1234;
  record().PlayerCash = 56;
  record().Rank = 7;
  record().isSoundOn = false;
  // Control 1 stands for tilt, as the two VehicleSettings checks below show.
  record().SelectedControl = 1;
  // Leaves the navigator in the garage, so the new entry has to bring the history back to the main
  // menu.
  nav().StartMenuDrive();
  // Set as a finished race would leave it. The entry opens LevelUp and clears the flag, so the
  // popup is not repeated on the next entry.
  MainMenuManager::isRankUp = true;
  ForgetAds();
  Enter();  // back from a race
  EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Gold/Value").text, "1234");
  EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Cash/Value").text, "56");
  EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Rank/Value").text, "7");
  EXPECT_EQ(nav().menusStack, std::vector{M::MAIN_MENU});
  EXPECT_FLOAT_EQ(AudioListener::volume, 0);
  EXPECT_TRUE(VehicleSettings::useTilt);
  EXPECT_FALSE(VehicleSettings::useSteeringWheel);
  EXPECT_FALSE(MainMenuManager::isRankUp);
  EXPECT_EQ(openPopups(), std::vector<std::string>{"LevelUp"});
  EXPECT_EQ(AdsAsked(), (Ads{.white = 1}));
}

TEST_F(MainMenuManagerTest, BuyAndUpgradeOffersDependOnTheBalance) {
  struct Case {
    bool locked;
    int gold, unlockPrice, cash, upgradePrice;
    // The navigator method under test, called from the garage; the table mixes three of them.
    void (MainMenuManager::*action)();
    const char* popup;  // nullptr: mode selection opens
    bool isCarBuy;
  };
  // A balance equal to the price is enough and one less is not. openCarUnlockPopup goes by gold
  // alone, so it offers even an unlocked car, and an upgrade looks only at cash: 10000 gold does
  // not help with 299 of 300.
  const Case cases[] = {
      {true, 500, 500, 0, 0, &MainMenuManager::openGameModesMenu, "CarUnlock", false},
      {true, 499, 500, 0, 0, &MainMenuManager::openGameModesMenu, "OutOfCash", true},
      {false, 0, 500, 0, 0, &MainMenuManager::openGameModesMenu, nullptr, false},
      {false, 800, 800, 0, 0, &MainMenuManager::openCarUnlockPopup, "CarUnlock", false},
      {false, 0, 0, 300, 300, &MainMenuManager::openCarUpGradePopup, "CarUpgrade", false},
      {false, 10000, 0, 299, 300, &MainMenuManager::openCarUpGradePopup, "OutOfCash", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.popup ? c.popup : "modes") + " gold " + std::to_string(c.gold) + " cash " + std::to_string(c.cash));
    OutOfCashMenu::isCarBuy = false;
    Enter();
    PlayerCar& car = record().CarsList.at(static_cast<size_t>(record().CurrentSelectedVehicle) - 1);
    car.isLocked = c.locked;
    car.UnlockPrice = c.unlockPrice;
    car.UpgradePrice = c.upgradePrice;
    record().PlayerGold = c.gold;
    record().PlayerCash = c.cash;
    // A full copy taken before the garage opens, so a change made by opening it would be noticed
    // as well.
    PlayerDataSerializeable before = record();
    nav().StartMenuDrive();
    (nav().*c.action)();
    if (c.popup) {
      // currentSubMenu serves as an index, so the order of subMenusList has to match the
      // SubMenuNames values.
      EXPECT_EQ(nav().subMenusList[static_cast<size_t>(nav().currentSubMenu)]->name, c.popup);
      EXPECT_TRUE(nav().isSubMenuVisible);
      EXPECT_EQ(nav().currentMenuName, M::VEHICLE_MENU);
    } else {
      EXPECT_FALSE(nav().isSubMenuVisible);
      EXPECT_EQ(nav().currentMenuName, M::MODE_SELCT_MENU);
    }
    EXPECT_EQ(OutOfCashMenu::isCarBuy, c.isCarBuy);
    EXPECT_EQ(record(), before) << "an offer buys nothing";
  }
}

TEST_F(MainMenuManagerTest, ARecordShorterThanTheMenusExpectIsLoggedAndTheMenusStillOpen) {
  Enter();
  // Selections point past their lists and two lists are cut short, so each lookup by number in the
  // menus meets a missing entry.
  record().CurrentSelectedVehicle = 9;
  record().CurrentEnvironment = 7;
  record().envioronmentList.resize(1);
  record().StarsList.resize(2);
  PlayerDataController::Instance->Save();
  // Read after the damaged record is saved, as the final check expects these bytes and not a
  // repaired record.
  std::vector<uint8_t> saved = TempDir::Read(data / "GameState.Gd");

  // Starts before the entry, so messages logged while the scene loads are caught too.
  LogCapture log;
  Enter();
  nav().openCarUnlockPopup();
  EXPECT_FALSE(nav().isSubMenuVisible) << "no car to offer";
  nav().StartMenuDrive();
  nav().openGameModesMenu();
  EXPECT_EQ(nav().currentMenuName, M::MODE_SELCT_MENU);
  Tap(Menu("ModeSelection/Mode2"));
  ASSERT_EQ(nav().currentMenuName, M::ENVIORNMENT_SELECTION);
  Frame();
  // Popups are opened directly, since with these selections the usual offers would not lead to
  // them.
  nav().showSubMenu(SubMenuNames::OUT_OF_CASH);
  nav().showSubMenu(SubMenuNames::ENV_UNLOCK_POPUP);
  nav().showSubMenu(SubMenuNames::CAR_UPGRADE_POPUP);
  EXPECT_TRUE(log.contains("car 9 is not in the record's CarsList (5 entries)"));
  EXPECT_TRUE(log.contains("environment 3 is not in the record's envioronmentList (1 entries)"));
  EXPECT_TRUE(log.contains("environment 7 is not in the record's envioronmentList (1 entries)"));
  // With two entries in StarsList, level 3 is the first one without stars.
  EXPECT_TRUE(log.contains("level 3 has no entry in the record's StarsList (2 entries)"));
  // The last level's tile still shows, so the missing stars did not cut the list of levels short.
  EXPECT_TRUE(Shown(Menu("EnvironmentSelection/Levels/Level15")));
  EXPECT_EQ(TempDir::Read(data / "GameState.Gd"), saved) << "the menus leave the save file as it was";
}

}  // namespace
