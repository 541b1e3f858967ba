// The revive offer and the pause menu on the real race scene: they slow the
// run a thousandfold in silence, and each way out restores time and sound.
#include <set>

#include "ads/ADManager.h"
#include "ads/HouseAds.h"
#include "ads/PublisherSdk.h"
#include "ads/TreasureBox.h"
#include "drive/ChaseCamera.h"
#include "engine/base/EngineSystem.h"
#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "hud/BackController.h"
#include "hud/PauseMenuManager.h"
#include "hud/ReviveMenuManager.h"
#include "menus/MenuFocus.h"
#include "RealRace.h"
#include "vehicles/VehicleSpawner.h"

using namespace ca;

namespace {

constexpr const char* kRevive = "HUD/RevivePanel";
constexpr const char* kPause = "HUD/PauseMenu";

class RevivePause : public RealRace {
 protected:
  void Lose() {
    for (int hit = 0; hit < 5; ++hit) Hud().doDamage();
    ASSERT_TRUE(Active(kRevive));
  }
  void Tap(const std::string& button) { Get<Button>(button).Click(); }
  // Keys go down at the start of a frame, as the platform's input does.
  struct KeyPress : EngineSystem {
    KeyCode code = KeyCode::Escape;
    int frames = 0;  // down for one frame, then up
    int rank() const override { return SystemRank::Devices; }
    void frameStart() override {
      if (frames == 2) Input::SetKey(code, true);
      if (frames == 1) Input::SetKey(code, false);
      if (frames > 0) --frames;
    }
  };
  void Press(KeyCode code) {
    KeyPress key;
    key.code = code;
    key.frames = 2;
    engine->addSystem(&key);
    Frame();
    Frame();
    engine->removeSystem(&key);
  }
  void PressEscape() { Press(KeyCode::Escape); }
  MenuFocus& Focus() { return Get<MenuFocus>("FocusCanvas"); }
  std::string Framed() { return Focus().focused() ? PathOf(*Focus().focused()) : std::string("nothing"); }
  // Every control the arrow keys reach from the first press on.
  std::set<std::string> Reachable() {
    std::set<std::string> reached;
    for (KeyCode code : {KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::UpArrow,
                         KeyCode::UpArrow, KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::LeftArrow,
                         KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::RightArrow}) {
      Press(code);
      if (Focus().focused()) reached.insert(Framed());
    }
    return reached;
  }
  // Moves the focus up or down onto a control and presses Return there.
  void PressWithKeys(const std::string& control) {
    for (int i = 0; i < 6 && Framed() != control; ++i) Press(KeyCode::DownArrow);
    for (int i = 0; i < 6 && Framed() != control; ++i) Press(KeyCode::UpArrow);
    ASSERT_EQ(Framed(), control);
    Press(KeyCode::Return);
  }
};

TEST_F(RevivePause, EitherPanelSlowsTimeToAThousandthAndSilencesTheGame) {
  for (const char* panel : {kRevive, kPause}) {
    SCOPED_TRACE(panel);
    Load(Mode::LEVEL, 2);
    Frame();
    Obj(panel).SetActive(true);
    EXPECT_EQ(Time::timeScale, 0.001f);
    EXPECT_EQ(AudioListener::volume, 0);
    float gameTime = Time::time;
    Run(1);
    EXPECT_NEAR(Time::time - gameTime, 0.001f, 1e-5f) << "the run creeps on";
  }
}

TEST_F(RevivePause, LeavingRestoresTheSoundOnlyWhenTheSettingsHaveItOn) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    Load(Mode::LEVEL, 2);
    Frame();
    Record().isSoundOn = soundOn;
    Obj(kPause).SetActive(true);
    Tap("HUD/PauseMenu/Resume");
    EXPECT_FALSE(Active(kPause));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(AudioListener::volume, soundOn ? 1 : 0);
  }
}

TEST_F(RevivePause, AGrantedRewardContinuesTheRunAsOftenAsItIsLost) {
  Load(Mode::LEVEL, 2, AdAnswer::Reward);
  Run(1);
  for (int loss = 1; loss <= 2; ++loss) {
    SCOPED_TRACE(loss);
    Lose();
    int whiteAds = AdRequests::white;
    Tap("HUD/RevivePanel/Watch");
    EXPECT_TRUE(Active(kRevive)) << "the reward comes between frames";
    Frame();
    EXPECT_FALSE(Active(kRevive));
    EXPECT_FLOAT_EQ(Hud().currentHealth, 100);
    EXPECT_FALSE(MConstants::isGameOver);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(AudioListener::volume, 1);
    EXPECT_LT(Timer::Instance->time, 0.1f) << "the clock starts over";
    EXPECT_EQ(AdRequests::white, whiteAds) << "the offer asked for its white ad when it opened";
    Run(0.5f);
  }
  EXPECT_EQ(AdRequests::rewarded, 2);
}

TEST_F(RevivePause, ARefusedVideoLeavesTheOfferOpenAndGivingUpShowsTheFailedResult) {
  Load(Mode::LEVEL, 2, AdAnswer::Refuse);
  Run(1);
  Lose();
  Tap("HUD/RevivePanel/Watch");
  Run(1);
  EXPECT_TRUE(Active(kRevive));
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_EQ(Time::timeScale, 0.001f);

  Tap("HUD/RevivePanel/GiveUp");
  EXPECT_FALSE(Active(kRevive));
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(Active("HUD/ResultPanel/Card/Failed"));
  EXPECT_FALSE(Active("HUD/ResultPanel/Card/Won"));
}

TEST_F(RevivePause, EscapePausesARunningRaceAndResumesAPausedOne) {
  Load(Mode::LEVEL, 2);
  Run(0.5f);
  PressEscape();
  EXPECT_TRUE(Active(kPause));
  EXPECT_EQ(Time::timeScale, 0.001f);
  PressEscape();
  EXPECT_FALSE(Active(kPause));
  EXPECT_EQ(Time::timeScale, 1);

  Lose();
  PressEscape();
  EXPECT_FALSE(Active(kPause)) << "an ended run has its own screens";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Crash_Arena_Env");
}

// A keyboard player reaches and presses every button of the pause menu, the
// revive offer and the result screen with the arrow keys and Return, under a
// frame drawn over everything; while the car drives the arrows only steer.
TEST_F(RevivePause, TheArrowKeysAndReturnWorkThePanelsButLeaveTheDrivingHudAlone) {
  Load(Mode::LEVEL, 2, AdAnswer::Refuse);
  Run(0.5f);
  Press(KeyCode::DownArrow);
  Press(KeyCode::Return);
  EXPECT_EQ(Framed(), "nothing") << "the HUD's buttons are out of the arrows' way";
  EXPECT_FALSE(Active("FocusCanvas/Frame"));
  EXPECT_FALSE(Active(kPause));

  PressEscape();
  ASSERT_TRUE(Active(kPause));
  EXPECT_EQ(Reachable(), (std::set<std::string>{"HUD/PauseMenu/Resume", "HUD/PauseMenu/Retry", "HUD/PauseMenu/Menu"}));
  EXPECT_TRUE(Active("FocusCanvas/Frame"));
  PressWithKeys("HUD/PauseMenu/Resume");
  EXPECT_FALSE(Active(kPause));
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(Active("FocusCanvas/Frame")) << "no frame is left over the road";

  Lose();
  EXPECT_EQ(Reachable(), (std::set<std::string>{"HUD/RevivePanel/Watch", "HUD/RevivePanel/GiveUp"}));
  PressWithKeys("HUD/RevivePanel/GiveUp");
  EXPECT_FALSE(Active(kRevive));
  ASSERT_TRUE(Active("HUD/ResultPanel/Card/Failed"));
  std::set<std::string> reached = Reachable();
  for (const char* button : {"HUD/ResultPanel/Card/Retry", "HUD/ResultPanel/Card/Menu"})
    EXPECT_TRUE(reached.count(button)) << button << " is out of the keys' reach";
  PressWithKeys("HUD/ResultPanel/Card/Menu");
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
}

// The race's own buttons have keys of their own: a keyboard player whose car
// is stuck can put it back or mend it without the mouse. A panel over the
// buttons keeps the keys from them, as it keeps taps.
TEST_F(RevivePause, TheRaceButtonsKeysPressThemOnlyWhileATapCouldReachThem) {
  Load(Mode::LEVEL, 2, AdAnswer::Refuse);
  Run(0.5f);
  ChaseCamera& camera = Get<ChaseCamera>("ChaseCamera");
  ASSERT_EQ(camera.view(), ChaseCamera::View::ThirdPerson);
  Press(KeyCode::C);
  EXPECT_NE(camera.view(), ChaseCamera::View::ThirdPerson) << "C pressed CAM";
  ASSERT_TRUE(Active("HUD/CameraTutorial")) << "the orbit view's tutorial shows on the first levels";
  Press(KeyCode::Return);
  EXPECT_FALSE(Active("HUD/CameraTutorial")) << "Return pressed GOT IT";
  Press(KeyCode::C);
  EXPECT_EQ(camera.view(), ChaseCamera::View::ThirdPerson);

  PressEscape();
  ASSERT_TRUE(Active(kPause));
  Press(KeyCode::C);
  EXPECT_EQ(camera.view(), ChaseCamera::View::ThirdPerson) << "the pause menu covers CAM";
  PressEscape();
  ASSERT_FALSE(Active(kPause));
  Press(KeyCode::C);
  EXPECT_NE(camera.view(), ChaseCamera::View::ThirdPerson) << "resumed, C reaches CAM again";
}

TEST_F(RevivePause, WithoutAPauseMenuTheBackKeyLoadsTheMenuScene) {
  Load(Mode::LEVEL, 2);
  Run(0.5f);
  Get<BackController>("RaceManager").pauseMenu = nullptr;
  PressEscape();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
}

TEST_F(RevivePause, ThePauseMenuReplaysTheSameLevelFreshOrReturnsToTheMenus) {
  Load(Mode::LEVEL, 3);
  Run(1);
  Hud().doDamage();
  Obj(kPause).SetActive(true);
  HudMenuManager* before = &Hud();
  Tap("HUD/PauseMenu/Retry");
  EXPECT_TRUE(Active("HUD/LoadingPanel"));
  EXPECT_EQ(Time::timeScale, 1);
  Frame();
  EXPECT_NE(&Hud(), before);
  EXPECT_FLOAT_EQ(Hud().currentHealth, 100) << "a fresh HUD";
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_FALSE(Active(kPause));

  Obj(kPause).SetActive(true);
  Tap("HUD/PauseMenu/Menu");
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(RevivePause, WithoutAStoreTheReplayLoadsNothingAndTheSoundStaysOff) {
  Load(Mode::LEVEL, 2, AdAnswer::Reward, /*store=*/false);
  Frame();
  Obj(kPause).SetActive(true);
  LogCapture log;
  HudMenuManager* hud = &Hud();
  Tap("HUD/PauseMenu/Retry");
  Frame();
  EXPECT_EQ(&Hud(), hud);
  EXPECT_EQ(AudioListener::volume, 0);
  EXPECT_TRUE(log.contains("PauseMenuManager.Retry: no progress record"));
}

// The mega ramp opens an interstitial and the ad box as its race loads: a
// keyboard player must be able to close the one and open the other, and then
// the arrows drive again.
TEST_F(RevivePause, TheArrowKeysAndReturnWorkTheAdsOverTheRace) {
  Load(Mode::MEGA, 1, AdAnswer::House);
  Frame();  // the race scene's own copy of the box has made way for the menus' one
  ADManager::Instance().ShowBlackAd();
  ADManager::Instance().ShowBox();
  HouseAds& house = *PublisherSdk::Ad->gameObject().GetComponent<HouseAds>();
  ASSERT_TRUE(house.interstitialShowing());
  Transform* close = house.interstitialPanel->transform().Find("Card/Close");
  ASSERT_TRUE(close);
  Run(0.5f);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focus().focused(), &close->gameObject()) << "the ad's X is framed";
  Press(KeyCode::Return);
  EXPECT_FALSE(house.interstitialShowing()) << "Return closed it";

  ASSERT_TRUE(TreasureBox::Instance && TreasureBox::Instance->TreasureBoxPanel);
  GameObject& box = *TreasureBox::Instance->TreasureBoxPanel;
  ASSERT_TRUE(box.activeInHierarchy()) << "the box was under the ad";
  Press(KeyCode::DownArrow);
  ASSERT_TRUE(Focus().focused()) << "the box's button is framed";
  for (int i = 0; i < 30 && box.activeInHierarchy(); ++i) Press(KeyCode::Return);
  EXPECT_FALSE(box.activeInHierarchy()) << "Return, pressed fast, opened the box";
  EXPECT_TRUE(RunUntil(HouseAds::VideoSeconds + 1, [&] { return !house.videoShowing(); })) << "its video plays out";

  Press(KeyCode::DownArrow);
  EXPECT_EQ(Framed(), "nothing") << "the arrows drive again";
  EXPECT_FALSE(Active("FocusCanvas/Frame"));
}

}  // namespace
