// The garage on the real menu scene: browsing with its lock and drive-off,
// prices and stat bars, buying and upgrading through the navigator's
// popups, the choice kept in the save file, and records it cannot use.
#include "core/save/SaveCodec.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "menus/VehicleMenuManager.h"
#include "menus/MenuWorld.h"

using namespace ca;

namespace {

// Every test brings up the menu scene with Enter or EnterWith, opens the garage through nav(), and
// then compares what the panel shows with the record in memory, the bytes of the save file or the
// log. The garage reads the record as it opens, so a test changes record() before OpenGarage.
// EnterWith is for cases that must start from a file on disk; the others change only the record in
// memory. Model swaps take time, so checks on the cars shown come after Seconds has run enough
// frames.
class GarageTest : public MenuWorld {
 protected:
  // Enters the menu scene (again), with `prepare` changing the record and
  // saving it first as an earlier run would have left it.
  void EnterWith(const std::function<void(PlayerDataSerializeable&)>& prepare) {
    // The old engine ends before its file is removed, so nothing it might write while closing can
    // reach the new run.
    engine.reset();
    std::filesystem::remove(data / "GameState.Gd");  // from the default data
    // This flag is static and not tied to the engine object, so a true left by one case is cleared
    // before the next.
    OutOfCashMenu::isCarBuy = false;
    Enter();
    prepare(record());
    // The engine ends right after this, so the file is the only way the prepared values reach the
    // second Enter.
    PlayerDataController::Instance->Save();
    engine.reset();
    Enter();
  }
  void OpenGarage() { nav().StartMenuDrive(); }
  VehicleMenuManager& garage() { return Get<VehicleMenuManager>(Menu("Garage")); }
  // Cars are numbered from 1 and the list from 0, so car(2) is CarsList[1]. A number beyond the
  // list, or 0, makes at() throw.
  PlayerCar& car(int n) { return record().CarsList.at(static_cast<size_t>(n) - 1); }
  static std::string Garage(const std::string& rest) { return Menu("Garage/" + rest); }
  static bool CarShown(int n) { return Shown("GarageSet/Cars/Car" + std::to_string(n)); }
  std::vector<uint8_t> saveBytes() const { return TempDir::Read(data / "GameState.Gd"); }
  // Decodes the file itself, so a change that was made in memory but never saved shows up as a
  // difference.
  PlayerDataSerializeable onDisk() const { return save::SaveCodec::Decode<PlayerDataSerializeable>(saveBytes()); }
  float fill(const std::string& stat, const char* bar) { return Get<Image>(Garage("Stats/" + stat + "/" + bar)).fillAmount; }
  // Counts 60 frames to the second; the added half rounds to the nearest frame, so 2.5 s gives
  // 150.5, cut to 150.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(GarageTest, OpeningShowsTheSelectedCarOnItsTurntableWithItsControls) {
  Enter();
  record().CurrentSelectedVehicle = 2;
  OpenGarage();
  EXPECT_TRUE(Shown("GarageSet")) << "the 3D set comes with the garage panel";
  EXPECT_FALSE(Shown("MenuCanvas/Background")) << "the flat backdrop would cover it";
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(CarShown(n), n == 2) << "car " << n;
  EXPECT_EQ(garage().currentCar, 2);
  EXPECT_TRUE(Shown(Garage("Buy")));
  EXPECT_TRUE(Shown(Garage("Lock")));
  EXPECT_FALSE(Shown(Garage("Upgrade")));
  EXPECT_FALSE(Shown(Garage("FullyUpgraded")));
  EXPECT_EQ(Get<Text>(Garage("Buy/Price")).text, std::to_string(car(2).UnlockPrice));
  // The upgrade price is expected to be filled in even while its control is hidden behind the
  // lock.
  EXPECT_EQ(Get<Text>(Garage("Upgrade/Price")).text, std::to_string(car(2).UpgradePrice));
  Seconds(3);
  EXPECT_LT(Obj("GarageSet/Cars/Car2").transform().position().magnitude(), 0.01f) << "the car rolled onto the turntable";

  nav().handleBackMenu();
  EXPECT_FALSE(Shown("GarageSet"));
  EXPECT_TRUE(Shown("MenuCanvas/Background"));
  EXPECT_EQ(Obj("GarageSet/Cars/Car2").transform().position(), Obj("GarageSet/Exit").transform().position())
      << "a closing garage puts its car at the exit";
}

TEST_F(GarageTest, BrowsingWrapsAroundAndTheOldCarDrivesOffBeforeTheNewOneShows) {
  Enter();
  OpenGarage();
  // This relies on the default data selecting car 1: one step back from there wraps to 5.
  garage().loadPreviousCar();
  EXPECT_EQ(garage().currentCar, 5);
  EXPECT_EQ(record().CurrentSelectedVehicle, 5);
  EXPECT_EQ(Get<Text>(Garage("Buy/Price")).text, std::to_string(car(5).UnlockPrice)) << "the controls switch at once";
  // The number, the selection and the price change with the request, but the models swap only
  // after the drive-off. A check on CarShown right after browsing therefore still sees the old
  // car.
  EXPECT_TRUE(CarShown(1)) << "car 1 is still driving off";
  EXPECT_FALSE(CarShown(5));
  // Long enough for the drive-off and also for the browse lock, so the next request is accepted.
  Seconds(2.5f);
  EXPECT_FALSE(CarShown(1));
  EXPECT_EQ(Obj("GarageSet/Cars/Car1").transform().position(), VehicleMenuManager::ParkingPosition);
  EXPECT_TRUE(CarShown(5));
  garage().loadNextCar();
  EXPECT_EQ(garage().currentCar, 1) << "from car 5, next is car 1";
  Seconds(2.5f);
  EXPECT_TRUE(CarShown(1));
  EXPECT_FALSE(CarShown(5));
  for (int n = 2; n <= 4; ++n) EXPECT_FALSE(CarShown(n));
}

TEST_F(GarageTest, RequestsDuringTheBrowseLockAreDropped) {
  struct Case {
    float gap;
    int reached;
  };
  // A second request 1 s after the first is dropped and car 2 stays; after 2 s it counts and car 3
  // is reached. The lock may end anywhere between the two without failing the test.
  for (Case c : {Case{1.0f, 2}, Case{2.0f, 3}}) {
    SCOPED_TRACE(c.gap);
    Enter();
    // The previous pass left the garage on another car and leaving keeps that choice, so each pass
    // sets car 1 again.
    record().CurrentSelectedVehicle = 1;
    OpenGarage();
    garage().loadNextCar();
    Seconds(c.gap);
    garage().loadNextCar();
    EXPECT_EQ(garage().currentCar, c.reached);
    nav().handleBackMenu();
  }
}

TEST_F(GarageTest, StatBarsShowTheCarAndItsNextUpgrade) {
  Enter();
  PlayerCar& c = car(1);
  c.isLocked = false;
  // Round values make the bars easy to check: Next is the present value times 1.1, so 100 gives
  // 110 and 50 gives 55, each divided by that stat's maximum. N2O is set beyond its maximum on
  // purpose.
  c.Speed = 100;
  c.Acceleration = 25;
  c.Control = 50;
  c.N2O = 200;
  record().PlayerCash = 10000;
  OpenGarage();
  EXPECT_FLOAT_EQ(fill("Speed", "Now"), 100.0f / 220);
  EXPECT_FLOAT_EQ(fill("Speed", "Next"), 110.0f / 220);
  EXPECT_FLOAT_EQ(fill("Acceleration", "Now"), 25.0f / 50);
  EXPECT_FLOAT_EQ(fill("Control", "Next"), 55.0f / 100);
  // Read through visibleFill, the part that is drawn, and not through the raw fillAmount used for
  // the other bars.
  EXPECT_FLOAT_EQ(Get<Image>(Garage("Stats/N2o/Now")).visibleFill(), 1) << "past the maximum the bar is full";
  garage().upgrade();
  EXPECT_FLOAT_EQ(c.Speed, 110);
  EXPECT_FLOAT_EQ(fill("Speed", "Now"), 110.0f / 220);
  // The next step grows from the upgraded value, 110 * 1.1 = 121, not by another flat 10.
  EXPECT_FLOAT_EQ(fill("Speed", "Next"), 121.0f / 220);
}

TEST_F(GarageTest, BuyingAndUpgradingGoThroughTheNavigatorsPopups) {
  struct Case {
    const char* name;
    bool locked;
    int gold, cash;
    int level;
    const char* control;  // tapped in the garage
    const char* popup;    // that opens
    bool confirmed;       // the popup's confirm control bought or upgraded
  };
  // Balances sit on both sides of the prices set below: 500 gold buys and 499 does not, 700 cash
  // upgrades and 699 does not.
  const Case cases[] = {
      {"buy with just enough gold", true, 500, 0, 0, "Buy", "CarUnlock", true},
      {"buy short of gold", true, 499, 0, 0, "Buy", "OutOfCash", false},
      {"upgrade with just enough cash", false, 0, 700, 0, "Upgrade", "CarUpgrade", true},
      {"upgrade short of cash", false, 0, 699, 0, "Upgrade", "OutOfCash", false},
      {"a locked car on the way to the modes, enough gold", true, 900, 0, 0, "Next", "CarUnlock", true},
      {"a locked car on the way to the modes, short of gold", true, 10, 0, 0, "Next", "OutOfCash", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterWith([&](PlayerDataSerializeable& p) {
      p.CurrentSelectedVehicle = 2;
      p.PlayerGold = c.gold;
      p.PlayerCash = c.cash;
      PlayerCar& two = p.CarsList.at(1);
      two.isLocked = c.locked;
      two.UnlockPrice = 500;
      two.UpgradePrice = 700;
      two.UpgradeLevel = c.level;
      two.Speed = 100;
    });
    OpenGarage();
    // Taken once the garage is open, so the comparison covers only what the tap does.
    std::vector<uint8_t> before = saveBytes();
    ASSERT_TRUE(Tap(Garage(c.control)));
    ASSERT_TRUE(nav().isSubMenuVisible);
    EXPECT_TRUE(Shown(Popup(c.popup)));
    if (std::string(c.popup) == "OutOfCash") {
      // The flag tells the popup which shortfall it reports: true for gold missing for a locked
      // car, false for cash missing for an upgrade.
      EXPECT_EQ(OutOfCashMenu::isCarBuy, c.locked);
      EXPECT_EQ(saveBytes(), before) << "a shortfall changes nothing";
      EXPECT_EQ(car(2).isLocked, c.locked);
      EXPECT_EQ(car(2).UpgradeLevel, c.level);
      continue;
    }
    ASSERT_TRUE(Tap(Popup(std::string(c.popup) + "/Box/Face/Confirm")));
    EXPECT_FALSE(nav().isSubMenuVisible) << "confirming closes the popup";
    // Read while the garage is still open, so the purchase must have been saved on confirming and
    // not on leaving.
    PlayerDataSerializeable saved = onDisk();
    if (c.locked) {
      EXPECT_EQ(record().PlayerGold, c.gold - 500);
      EXPECT_FALSE(saved.CarsList.at(1).isLocked);
      EXPECT_EQ(saved.PlayerGold, c.gold - 500);
      EXPECT_TRUE(Shown(Garage("Upgrade")));
      EXPECT_FALSE(Shown(Garage("Buy")));
      EXPECT_FALSE(Shown(Garage("Lock")));
    } else {
      EXPECT_EQ(record().PlayerCash, c.cash - 700);
      EXPECT_EQ(saved.CarsList.at(1).UpgradeLevel, c.level + 1);
      EXPECT_FLOAT_EQ(saved.CarsList.at(1).Speed, 110);
    }
    EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Gold/Value").text, std::to_string(record().PlayerGold));
    EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Cash/Value").text, std::to_string(record().PlayerCash));
    // Confirming the purchase only buys the car. It does not resume the way to the modes, so Next
    // is tapped a second time.
    if (std::string(c.control) == "Next") {
      ASSERT_TRUE(Tap(Garage("Next")));
      EXPECT_EQ(nav().currentMenuName, MenuNames::MODE_SELCT_MENU) << "an owned car goes on to the modes";
    }
  }
}

TEST_F(GarageTest, TheFifthUpgradeMakesTheCarFullyUpgradedAtTheSamePriceEachTime) {
  Enter();
  PlayerCar& c = car(1);
  c.isLocked = false;
  c.UpgradeLevel = 0;
  c.isFullyUpgraded = false;
  c.UpgradePrice = 400;
  c.Speed = 100;
  // Five upgrades at 400 take 2000 and leave 3000, so the refused sixth cannot be put down to a
  // lack of cash.
  record().PlayerCash = 5000;
  OpenGarage();
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(Shown(Garage("Upgrade"))) << "before upgrade " << i;
    garage().upgrade();
    EXPECT_EQ(record().PlayerCash, 5000 - 400 * i);
    EXPECT_EQ(c.isFullyUpgraded, i == 5);
  }
  // 100 * 1.1^5 = 161.051; the tolerance allows for float rounding over five multiplications.
  EXPECT_NEAR(c.Speed, 161.051f, 0.01f);
  EXPECT_FALSE(Shown(Garage("Upgrade")));
  EXPECT_TRUE(Shown(Garage("FullyUpgraded")));
  std::vector<uint8_t> before = saveBytes();
  garage().upgrade();
  EXPECT_EQ(c.UpgradeLevel, 5) << "a fully upgraded car goes no further";
  EXPECT_EQ(record().PlayerCash, 3000);
  EXPECT_EQ(saveBytes(), before);
}

TEST_F(GarageTest, TheChosenCarOutlastsARestartThroughTheSaveFile) {
  Enter();
  OpenGarage();
  garage().loadNextCar();
  // Waits out the browse lock; without it the second request would be dropped and the choice would
  // end at car 2.
  Seconds(2.5f);
  garage().loadNextCar();
  Seconds(2.5f);
  EXPECT_EQ(onDisk().CurrentSelectedVehicle, 1) << "browsing alone writes nothing";
  nav().handleBackMenu();
  EXPECT_EQ(onDisk().CurrentSelectedVehicle, 3) << "leaving the garage keeps the choice";

  // Enter is called directly here because EnterWith would delete the very file this test depends
  // on.
  engine.reset();  // the program ends
  Enter();
  EXPECT_EQ(record().CurrentSelectedVehicle, 3);
  OpenGarage();
  EXPECT_EQ(garage().currentCar, 3);
  EXPECT_TRUE(CarShown(3));
  EXPECT_FALSE(CarShown(1));
  EXPECT_TRUE(Shown(Garage("Lock"))) << "the car chosen last shows also when it is locked";
}

TEST_F(GarageTest, ARecordItCannotUseStillOpensTheGarageAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(PlayerDataSerializeable&)> damage;
    int browseTo;        // the car looked at, reached with previous from car 1
    const char* logged;  // in the log once the garage opens
    // Whether each control is expected to show for the car browsed to; marker stands for
    // FullyUpgraded.
    bool buy, upgrade, marker, lock;
  };
  const Case cases[] = {
      {"fewer cars than models", [](PlayerDataSerializeable& p) { p.CarsList.resize(3); }, 4, "the record holds 3 cars for a garage of 5",
       false, false, false, true},
      {"a negative unlock price",
       [](PlayerDataSerializeable& p) {
         p.CarsList[4].isLocked = true;
         p.CarsList[4].UnlockPrice = -500;
       },
       5, "car 5 has a negative price", false, false, false, true},
      {"an upgrade level past the last",
       [](PlayerDataSerializeable& p) {
         p.CarsList[0].isLocked = false;
         // The level is past the last while the flag below says not fully upgraded, so the marker
         // has to follow from the level.
         p.CarsList[0].UpgradeLevel = 9;
         p.CarsList[0].isFullyUpgraded = false;
       },
       1, "car 1 has upgrade level 9, past the last", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterWith([&](PlayerDataSerializeable& p) {
      p.CurrentSelectedVehicle = 1;
      // A large balance, so that a refusal comes from the damaged record, and a known figure to
      // compare with at the end.
      p.PlayerGold = p.PlayerCash = 100000;
      c.damage(p);
    });
    std::vector<uint8_t> before = saveBytes();
    // Capture begins after both entries, so the message must come from opening the garage.
    LogCapture log;
    OpenGarage();
    EXPECT_TRUE(log.contains(c.logged)) << "logged";
    // Going back from car 1 wraps to 5, so car 5 takes 6 - 5 = 1 step and car 4 takes 2. Car 1 is
    // already shown and takes none.
    int steps = c.browseTo == 1 ? 0 : 6 - c.browseTo;
    for (int i = 0; i < steps; ++i) {
      // Browsing goes by the garage's five models, not by the length of CarsList, so car 4 is
      // reached even with three cars in the record.
      garage().loadPreviousCar();
      Seconds(2.5f);
    }
    ASSERT_EQ(garage().currentCar, c.browseTo);
    EXPECT_TRUE(CarShown(c.browseTo)) << "the model shows";
    EXPECT_EQ(Shown(Garage("Buy")), c.buy);
    EXPECT_EQ(Shown(Garage("Upgrade")), c.upgrade);
    EXPECT_EQ(Shown(Garage("FullyUpgraded")), c.marker);
    EXPECT_EQ(Shown(Garage("Lock")), c.lock);
    // The popups' confirm controls, reached any way, buy and upgrade nothing.
    garage().Unlock();
    garage().upgrade();
    EXPECT_EQ(record().PlayerGold, 100000);
    EXPECT_EQ(record().PlayerCash, 100000);
    EXPECT_EQ(saveBytes(), before);
  }
}

TEST_F(GarageTest, TheVideoControlOnlyLogs) {
  Enter();
  OpenGarage();
  LogCapture log;
  // Compared with the balance afterwards, as the control must not pay out any gold.
  int gold = record().PlayerGold;
  garage().ShowRewardedAdd();
  EXPECT_TRUE(log.contains("info: ShowRewardedAdd"));
  EXPECT_EQ(record().PlayerGold, gold);
}

}  // namespace
