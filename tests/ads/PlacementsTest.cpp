// The unrewarded ads: which native call each placement makes, the store
// channel's messages, and the treasure box's bar.
#include "ads/ADManager.h"
#include "ads/BtnBlackAD.h"
#include "ads/BtnBox.h"
#include "ads/BtnWhiteAD.h"
#include "ads/ShowAD.h"
#include "ads/ShowBlackAd.h"
#include "ads/ShowBox.h"
#include "ads/ToggleBlackAD.h"
#include "ads/TreasureBox.h"
#include "ads/TreasureBoxManager.h"
#include "AdsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace ca;

namespace {

// Calls returns a copy, so a test can keep the counts from before a step and compare them with
// those after it.
class Placements : public AdsWorld {
 protected:
  // How often each native method has been called so far.
  std::map<std::string, int> Calls() { return PublisherSdk::Ad->nativeCalls; }
};

// Runs the channel through a series of store messages and checks after each one which interstitial
// the black ad takes. SetUp has put the channel on VIVO, so the first call needs no message.
TEST_F(Placements, TheBlackAdTakesTheSecondInterstitialOnlyOnTheVivoChannel) {
  StartSdk(AdAnswer::Reward);
  GameObject::Create("AutoAdSettings")->AddComponent<AutoAdSettings>();
  ADManager::Instance().ShowBlackAd();
  EXPECT_EQ(NativeCalls("ShowInterstitialAd2"), 1) << "VIVO until a message says otherwise";

  const struct {
    const char* message;
    int platform;
  } cases[] = {{"SetPlatform Xm", AutoAdSettings::XiaoMi}, {"SetPlatform Oppo", AutoAdSettings::OPPO},
               {"SetPlatform Hw", AutoAdSettings::HuaWei},  {"SetPlatform Huawei", AutoAdSettings::HuaWei},
               {"", AutoAdSettings::HuaWei},                {"SetPlatform Vivo", AutoAdSettings::VIVO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    NativeMessages::Post("AutoAdSettings", "Receiver", c.message);
    // Posted messages wait in a queue; this frame delivers them to the Receiver method of the
    // named object.
    Frame();
    EXPECT_EQ(AutoAdSettings::Platform, c.platform);
    // The counts add up over the rows, so each row is measured against its own starting point. A
    // method not called so far starts at 0, as ShowInterstitialAd does in the first row.
    std::map<std::string, int> before = Calls();
    ADManager::Instance().ShowBlackAd();
    const char* format = c.platform == AutoAdSettings::VIVO ? "ShowInterstitialAd2" : "ShowInterstitialAd";
    EXPECT_EQ(NativeCalls(format), before[format] + 1);
  }
  ChangeScene("Second");
  EXPECT_TRUE(GameObject::Find("AutoAdSettings")) << "the channel's object outlives the scene";
}

// Covers two ways to ask for an ad: components that ask when their object is switched on, and
// button components that ask on a click. Both are read from the AdRequests counters that SetUp
// cleared.
TEST_F(Placements, EachPlacementAsksForItsAdWhenSwitchedOnOrTapped) {
  StartSdk(AdAnswer::Reward);
  GameObject* white = GameObject::Create("White");
  white->AddComponent<ShowAD>();
  GameObject* black = GameObject::Create("Black");
  black->AddComponent<ShowBlackAd>();
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<ShowBox>();
  // No frame has run yet: adding the component to an active object already counts as switching it
  // on.
  EXPECT_EQ(AdRequests::white, 1);
  EXPECT_EQ(AdRequests::black, 1);
  EXPECT_EQ(AdRequests::box, 1);
  white->SetActive(false);
  white->SetActive(true);
  EXPECT_EQ(AdRequests::white, 2) << "every time it is switched on";

  // Pairs the way to attach one button component with the counter its click should raise, so that
  // one loop can serve all three.
  struct Case {
    std::function<void(GameObject&)> add;
    int* counter;
  };
  Case buttons[] = {{[](GameObject& o) { o.AddComponent<BtnWhiteAD>(); }, &AdRequests::white},
                    {[](GameObject& o) { o.AddComponent<BtnBlackAD>(); }, &AdRequests::black},
                    {[](GameObject& o) { o.AddComponent<BtnBox>(); }, &AdRequests::box}};
  for (Case& c : buttons) {
    GameObject* o = GameObject::Create("AdButton");
    Button* button = o->AddComponent<Button>();
    c.add(*o);
    // Read after the component is attached, so that the difference shows the click alone.
    int before = *c.counter;
    button->Click();
    EXPECT_EQ(*c.counter, before + 1);
    // The ad component was added after the Button, so it is the last in the list. Its removal
    // takes effect with the next frame, hence the Frame before the listeners are checked.
    GameObject::Destroy(o->GetComponents<Behaviour>().back());
    Frame();
    EXPECT_TRUE(button->onClick.empty()) << "the listener goes with its component";
  }
  // One call came from ShowBox being switched on, the other from the click on BtnBox.
  EXPECT_EQ(NativeCalls("BaoXiang"), 2);
}

// The change to off comes first and must leave the counter at 0, so the 1 at the end can only come
// from the change to on.
TEST_F(Placements, TheToggleAsksForTheBlackAdOnlyWhenSwitchedOn) {
  StartSdk(AdAnswer::Reward);
  GameObject* o = GameObject::Create("Toggle");
  Toggle* toggle = o->AddComponent<Toggle>();
  o->AddComponent<ToggleBlackAD>();
  toggle->setIsOn(false);
  EXPECT_EQ(AdRequests::black, 0);
  toggle->setIsOn(true);
  EXPECT_EQ(AdRequests::black, 1);
}

// StartSdk is left out on purpose. Each of the three calls logs one error of its own, and each
// still raises its request counter, which is why the sum is 3.
TEST_F(Placements, WithoutTheSdkEveryAdLogsAnErrorAndTheCallerCarriesOn) {
  LogCapture log;
  ADManager::Instance().ShowWhiteAd();
  ADManager::Instance().ShowBlackAd();
  ADManager::Instance().ShowBox();
  EXPECT_EQ(log.count("error: ADManager."), 3);
  EXPECT_TRUE(log.contains("error: ADManager.ShowBox: the publisher SDK has not started: no ad component"));
  EXPECT_EQ(AdRequests::white + AdRequests::black + AdRequests::box, 3) << "asked for all the same";
}

// Builds a treasure box by hand: a root object with the TreasureBox, and a hidden child panel that
// holds the slider and its manager. Tests open the panel through the ad box or by calling the
// handler directly.
class TreasureBoxTest : public AdsWorld {
 protected:
  void SetUp() override {
    AdsWorld::SetUp();
    StartSdk(AdAnswer::Reward);
    // The name matters, because native messages find their target by object name.
    GameObject* root = GameObject::Create(TreasureBox::ObjectName);
    GameObject* panel = GameObject::Create("Panel");
    panel->transform().SetParent(&root->transform(), false);
    // Switched off before the manager is added, so the panel starts closed.
    panel->SetActive(false);
    slider = panel->AddComponent<Slider>();
    manager = panel->AddComponent<TreasureBoxManager>();
    manager->BoxSlider = slider;
    manager->MaxValue = 200;
    // The drain test counts on this value: a frame of 0.1 seconds takes 2 from the bar.
    manager->LostSpeed = 20;
    box = root->AddComponent<TreasureBox>();
    box->TreasureBoxPanel = panel;
    Frame();
  }
  bool Open() const { return manager->gameObject().activeSelf(); }
  Slider* slider = nullptr;
  TreasureBoxManager* manager = nullptr;
  TreasureBox* box = nullptr;
};

// Opens the panel three times, since one opening could not show that the threshold and the gain
// are drawn anew. Each pass closes the panel again and has its own log capture, so the first two
// lines belong to that opening.
TEST_F(TreasureBoxTest, TheAdBoxOpensThePanelThroughTheNativeSideWithAFreshThresholdAndGain) {
  EXPECT_FALSE(Open()) << "hidden before its first frame";
  // -1 lies outside both ranges, so the comparison with the previous opening holds on the first
  // pass too.
  float lastThreshold = -1, lastGain = -1;
  for (int opening = 0; opening < 3; ++opening) {
    LogCapture log;
    ADManager::Instance().ShowBox();
    // The request travels through the native message queue, so the panel opens with the frame and
    // not inside ShowBox.
    Frame();
    ASSERT_TRUE(Open());
    EXPECT_EQ(slider->maxValue, 200);
    EXPECT_GE(manager->threshold(), 60.0f);
    EXPECT_LE(manager->threshold(), 140.0f);
    EXPECT_GE(manager->tapGain(), 10.0f);
    EXPECT_LE(manager->tapGain(), 60.0f);
    EXPECT_NE(manager->threshold(), lastThreshold);
    EXPECT_NE(manager->tapGain(), lastGain);
    lastThreshold = manager->threshold();
    lastGain = manager->tapGain();
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "info: " + std::to_string(manager->threshold())) << "the threshold, then the gain";
    EXPECT_EQ(log.lines()[1], "info: " + std::to_string(manager->tapGain()));
    manager->gameObject().SetActive(false);
  }
}

TEST_F(TreasureBoxTest, UntappedTheBarDrainsToZeroAndThePanelStaysOpen) {
  box->ShowBoxHanler();
  manager->OnClickOpenBox();
  float tapped = slider->value();
  EXPECT_FLOAT_EQ(tapped, manager->tapGain());
  Frame(0.1f);
  EXPECT_NEAR(slider->value(), std::max(0.0f, tapped - 2.0f), 0.01f) << "20 a second";
  // Ten seconds at 20 a second would drain 200, the whole bar, so one tap's gain is gone whatever
  // was drawn.
  for (int i = 0; i < 100; ++i) Frame(0.1f);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_TRUE(Open());
  EXPECT_EQ(NativeCalls("ShowRewardedVideoAd"), 0);
}

// All taps fall between two frames, so the bar can't drain in between and the loop is sure to end:
// with a gain of at least 10 and a threshold of at most 140, 14 taps are enough.
TEST_F(TreasureBoxTest, ReachingTheThresholdAsksForOneVideoUnderAnEmptyKeyAndClosesThePanel) {
  box->ShowBoxHanler();
  LogCapture log;
  while (slider->value() < manager->threshold()) manager->OnClickOpenBox();
  // The manager acts on the full bar in its frame, not in the tap that filled it.
  Frame();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(manager->finished());
  EXPECT_EQ(NativeCalls("ShowRewardedVideoAd"), 1);
  // The video's answer is queued as well and arrives one frame after the request.
  Frame();
  EXPECT_TRUE(log.contains("warning: NativeMsgReceiver: a rewarded video answered without a key")) << "nothing is granted";
  Frame();
  EXPECT_EQ(NativeCalls("ShowRewardedVideoAd"), 1) << "once";
}

TEST_F(TreasureBoxTest, ASecondBoxRemovesItselfAndTheFirstSurvivesSceneLoads) {
  GameObject* second = GameObject::Create("TreasureBox2");
  second->AddComponent<TreasureBox>();
  // Lets the second box's removal finish, so that Find no longer sees it.
  Frame();
  EXPECT_EQ(GameObject::Find("TreasureBox2"), nullptr);
  ChangeScene("Second");
  EXPECT_EQ(TreasureBox::Instance.get(), box);
}

}  // namespace
