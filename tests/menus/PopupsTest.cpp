// The popups and the settings on the real menu scene: prices and shortfalls,
// rewards, the control choice through to the next race, sound, handling,
// language, the rating popup, the loading bar and the scene link.
#include "core/GameSettings.h"
#include "core/save/SaveCodec.h"
#include "drive/DrivingControls.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "menus/SceneLoader.h"
#include "menus/MenuWorld.h"

using namespace ca;

namespace {

// Opens the popups through the navigator or by taps and follows each choice to where it must
// arrive: the shown texts and sprites, the static vehicle and audio settings, and the save file. A
// test enters the scene first, then changes the record, then opens the popup, because a popup
// takes its values from the record when it is shown. Some tests go on into another scene or a new
// engine, to prove that a choice outlives the menu in which it was made.
class PopupsTest : public MenuWorld {
 protected:
  // Decodes the file afresh on each call, so it shows what has been saved, while record() shows
  // the state in memory. Comparing the two tells whether an action saved.
  PlayerDataSerializeable onDisk() const {
    return save::SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(data / "GameState.Gd"));
  }
  // CurrentSelectedVehicle counts from 1 and the list from 0. The result refers to the live
  // record, so setting a price through it changes what the next popup shows.
  PlayerCar& selectedCar() { return record().CarsList.at(static_cast<size_t>(record().CurrentSelectedVehicle) - 1); }
  // Face("OutOfCash", "Have") gives MenuCanvas/Popups/OutOfCash/Box/Face/Have.
  std::string Face(const std::string& popup, const std::string& part) { return Popup(popup + "/Box/Face/" + part); }
  std::string Sprite(const std::string& popup, const std::string& part) { return Get<Image>(Face(popup, part)).sprite.name(); }
};

TEST_F(PopupsTest, TheBuyAndUpgradePopupsShowTheSelectedCarsPrices) {
  Enter();
  selectedCar().UnlockPrice = 2000;
  selectedCar().UpgradePrice = 300;
  nav().showSubMenu(SubMenuNames::CAR_UNLOCK_POPUP);
  EXPECT_EQ(Get<Text>(Face("CarUnlock", "Price")).text, "2000");
  nav().showSubMenu(SubMenuNames::CAR_UPGRADE_POPUP);
  EXPECT_EQ(Get<Text>(Face("CarUpgrade", "Price")).text, "300");
}

TEST_F(PopupsTest, OutOfCashShowsTheGoldStillMissingForTheCarOrTheEnvironment) {
  Enter();
  record().PlayerGold = 150;
  selectedCar().UnlockPrice = 400;
  record().CurrentEnvironment = 3;
  record().envioronmentList[2].UnlockPrice = 3000;
  // isCarBuy picks the price that is compared with the 150 gold: 400 - 150 = 250 for the car, 3000
  // - 150 = 2850 for environment 3, which is entry 2 of its list. It has to be set before the
  // popup is shown.
  for (bool car : {true, false}) {
    OutOfCashMenu::isCarBuy = car;
    nav().showSubMenu(SubMenuNames::OUT_OF_CASH);
    EXPECT_EQ(Get<Text>(Face("OutOfCash", "Missing")).text, car ? "250" : "2850");
    EXPECT_EQ(Get<Text>(Face("OutOfCash", "Have")).text, "150");
  }
}

TEST_F(PopupsTest, RewardsArePaidAndSavedAndShowAtTheNextRefresh) {
  Enter();
  record().PlayerGold = 100;
  record().Rank = 1;
  nav().showSubMenu(SubMenuNames::LEVEL_UP);
  EXPECT_EQ(Get<Text>(Face("LevelUp", "Rank")).text, "2") << "the rank about to be reached";
  EXPECT_EQ(Get<Text>(Face("LevelUp", "Reward")).text, "50");
  // The reward is paid by Ok, not by opening the popup: rank 1 becomes 2 and gold 100 becomes 150,
  // and the rank is already in the file afterwards.
  Tap(Face("LevelUp", "Ok"));
  EXPECT_EQ(record().Rank, 2);
  EXPECT_EQ(record().PlayerGold, 150);
  EXPECT_EQ(onDisk().Rank, 2);
  EXPECT_FALSE(nav().isSubMenuVisible);
  EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Rank/Value").text, "2");

  nav().showSubMenu(SubMenuNames::CONGRATS_POPUP);
  EXPECT_EQ(Get<Text>(Face("Congrats", "Reward")).text, "50");
  Tap(Face("Congrats", "Ok"));
  // The second reward adds to the first, 150 + 50 = 200, and both the file and the top bar must
  // show the sum.
  EXPECT_EQ(onDisk().PlayerGold, 200);
  EXPECT_EQ(Get<Text>("MenuCanvas/TopBar/Gold/Value").text, "200");
}

TEST_F(PopupsTest, TheControlChoiceIsStoredAndReachesTheVehicleSettingsOfTheNextRace) {
  struct Case {
    const char* control;
    int choice;
    bool tilt, wheel;
    const char* selectedLooks;  // Buttons, Tilt, Steering
  };
  // Buttons comes last on purpose of the check: its choice 0 equals the cleared state, so only
  // after Steering has been saved in the same data folder does it prove that a choice can be
  // switched back.
  for (Case c : {Case{"Tilt", 1, true, false, ".*."}, Case{"Steering", 2, false, true, "..*"}, Case{"Buttons", 0, false, false, "*.."}}) {
    SCOPED_TRACE(c.control);
    Enter();
    nav().openSettings();
    Tap(Face("Settings", c.control));
    EXPECT_EQ(VehicleSettings::useTilt, c.tilt);
    EXPECT_EQ(VehicleSettings::useSteeringWheel, c.wheel);
    std::string looks;
    // Collects the three looks in a fixed order, so one comparison shows both that the tapped
    // control is lit and that the other two are not.
    for (const char* part : {"Buttons", "Tilt", "Steering"}) looks += Sprite("Settings", part) == "ChoiceOn" ? '*' : '.';
    EXPECT_EQ(looks, c.selectedLooks);
    EXPECT_EQ(onDisk().SelectedControl, c.choice) << "stored and saved";

    // A new start: the flags begin cleared and the entry applies the stored choice.
    engine.reset();
    // The flags are static and outlive the engine. Left uncleared, they would still hold the
    // tapped choice and the checks in the race would pass without anything being loaded.
    VehicleSettings::SetControlChoice(0);
    Enter();
    nav().StartMenuDrive();
    nav().openGameModesMenu();
    Tap(Menu("ModeSelection/Mode1"));
    // The scene loads over several frames. The bound of 30 keeps a load that never finishes from
    // hanging the test.
    for (int i = 0; i < 30 && SceneManager::GetActiveScene().name != "Crash_Arena_Env"; ++i) Frame();
    Frames(3);
    EXPECT_EQ(VehicleSettings::useTilt, c.tilt);
    EXPECT_EQ(VehicleSettings::useSteeringWheel, c.wheel);
    EXPECT_TRUE(DrivingControls::instance) << "in the race";
  }
}

TEST_F(PopupsTest, SoundAndHandlingToggles) {
  Enter();
  // The fixture starts with Racing behaviour, so a record that says otherwise makes the Drift
  // check below prove that the stored value was applied.
  record().isRacingModeOn = false;
  record().isSoundOn = true;
  nav().openSettings();
  Toggle& modes = Get<Toggle>(Face("Settings", "Racing"));
  Toggle& sound = Get<Toggle>(Face("Settings", "Sound"));
  EXPECT_FALSE(modes.isOn());
  EXPECT_TRUE(sound.isOn());
  EXPECT_EQ(VehicleSettings::behaviorType, static_cast<int>(BehaviorType::Drift));

  // A tap flips the toggle, so the result depends on the start values set above: sound goes from
  // on to off, handling from Drift to Racing.
  Tap(Face("Settings", "Sound"));
  EXPECT_FLOAT_EQ(AudioListener::volume, 0);
  EXPECT_FALSE(onDisk().isSoundOn);
  Tap(Face("Settings", "Racing"));
  EXPECT_EQ(VehicleSettings::behaviorType, static_cast<int>(BehaviorType::Racing));
  EXPECT_TRUE(onDisk().isRacingModeOn);
}

TEST_F(PopupsTest, TheLanguageSwitchesEveryShownTextAndIsSavedInTheSettingsFile) {
  Enter();
  nav().openSettings();
  Tap(Face("Settings", "Chinese"));
  Frame();
  EXPECT_EQ(StringTable::current(), Language::zh);
  EXPECT_EQ(Get<Text>(Menu("MainMenu/Play/Label")).text, "开始游戏");
  EXPECT_EQ(Sprite("Settings", "Chinese"), "ChoiceOn");
  EXPECT_EQ(Sprite("Settings", "English"), "ChoiceOff");
  // Goes back to English, so the labels must change in both directions and the file must hold the
  // last language chosen, not the first.
  Tap(Face("Settings", "English"));
  Tap(Face("Settings", "High"));
  Frame();
  EXPECT_EQ(Get<Text>(Menu("MainMenu/Play/Label")).text, "PLAY");
  EXPECT_EQ(Sprite("Settings", "High"), "ChoiceOn");
  EXPECT_EQ(GameSettings::Current().graphics, GraphicsQuality::high);
  std::ifstream in(GameSettings::Path());
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compares the whole file, so the order of the keys and the final line break count as well.
  EXPECT_EQ(saved, "{\"graphics\":\"high\",\"language\":\"en\"}\n");
  // These settings are shared by the whole test program, so they are put back to their defaults
  // for the tests that follow.
  GameSettings::Current() = GameSettings{};
}

TEST_F(PopupsTest, TheRatingPopupOpensTheStorePageOnceAndMarksTheRatingDone) {
  // Made before the first tap so that the recording opener is in place when the link opens. Its
  // destructor puts the usual opener back even if an assertion ends the test early.
  OpenedLinks links;
  Enter();
  Tap(Menu("MainMenu/Rate"));
  ASSERT_TRUE(Shown("MenuCanvas/RatePopup/Box/Face/Ask"));
  EXPECT_FALSE(Shown("MenuCanvas/RatePopup/Box/Face/Invite"));
  Tap("MenuCanvas/RatePopup/Box/Face/Ask/Yes");
  EXPECT_TRUE(Shown("MenuCanvas/RatePopup/Box/Face/Invite"));
  Tap("MenuCanvas/RatePopup/Box/Face/Invite/Rate");
  EXPECT_FALSE(Shown("MenuCanvas/RatePopup"));
  EXPECT_TRUE(record().isRateUSDone);
  // Rating sets the flag in the record without writing the file, unlike the rewards and settings,
  // which are saved at once.
  EXPECT_FALSE(onDisk().isRateUSDone) << "the flag waits for the next save";
  EXPECT_EQ(links.await(1), std::vector<std::string>{MConstants::RATE_US});
}

TEST_F(PopupsTest, TheLoadingBarFollowsTheSceneLoadAndASceneLinkLoadsItsScene) {
  Enter();
  nav().StartMenuDrive();
  nav().openGameModesMenu();
  Tap(Menu("ModeSelection/Mode1"));
  Image& fill = Get<Image>(Popup("Loading/Bar/Fill"));
  float last = fill.fillAmount;
  for (int i = 0; i < 30 && SceneManager::GetActiveScene().name == "UIScene"; ++i) {
    Frame();
    // Once the scene has changed, fill refers to an image of the scene that was left, so it must
    // not be read again.
    if (SceneManager::GetActiveScene().name != "UIScene") break;
    EXPECT_GE(fill.fillAmount, last);
    last = fill.fillAmount;
  }
  // Last was taken only while the menu scene was still active, so a bar that jumps at the moment
  // of the switch does not count.
  EXPECT_GT(last, 0.0f) << "the bar moved while the race scene loaded";

  Enter();
  GameObject* link = GameObject::Create("Link");
  link->AddComponent<SceneLoader>()->sceneName = "Demo";
  LogCapture log;
  // Called directly because the bare object has no picture that a tap could hit. The event is
  // empty, and the scene changes during the following frame.
  link->GetComponent<SceneLoader>()->OnPointerClick({});
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Demo");
  EXPECT_TRUE(log.contains("SceneLoader:场景切换到Demo"));
}

}  // namespace
