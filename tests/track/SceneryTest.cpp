// Scenery and UI behaviours on the real engine: weather draws, swinging
// signs, birds, the rain follower, self-hiding, blinking, pop-in, the steer
// hint, culling distances, the direction indicator and the developer keys.
#include <cmath>

#include "drive/DrivingButton.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "hud/BackController.h"
#include "hud/BlinkImage.h"
#include "hud/IndicatorController.h"
#include "hud/LeftRightAnimation.h"
#include "hud/ScaleSample.h"
#include "hud/ScreenShotTaker.h"
#include "track/LayerCullingScript.h"
#include "track/MovingBird.h"
#include "track/Rotator.h"
#include "track/SelfDecativator.h"
#include "track/SnowController.h"
#include "track/TrackWorld.h"
#include "track/WeatherEffcetManager.h"

using namespace ca;

namespace {

// Each test starts from the scene TrackWorld's SetUp leaves: level 1 loaded, half a second run and
// car pointing at the player's car. The tests add their own objects with Make and step time with
// Frame, Run and RunUntil.
class SceneryTest : public TrackWorld {};

TEST_F(SceneryTest, TheWeatherDrawDecidesSkyEffectsAndLight) {
  struct Case {
    int draw;
    bool rainMode;
    bool rainy;
  };
  // The draws sit on the edges of the choice: without rain mode 14 is still clear and 15 is the
  // first rainy one. With the rain mode flag set, the same draws 15 and 19 must give the clear
  // sky.
  for (Case c : {Case{0, false, false}, Case{14, false, false}, Case{15, false, true}, Case{19, false, true},
                 Case{15, true, false}, Case{19, true, false}}) {
    SCOPED_TRACE(testing::Message() << "draw " << c.draw << (c.rainMode ? " in rain mode" : ""));
    // gtest calls SetUp once for the whole test, not per case, so it is called again here to load
    // the level anew before each draw.
    SetUp();
    GameObject* skyObject = Make("Sky", {});
    auto* sky = skyObject->AddComponent<RenderSettings>();
    // Read before Apply, because a clear draw must leave the ambient light as it was; read
    // afterwards it would only be compared with itself.
    Color before = sky->ambientLight;
    GameObject* sun = Make("Sun", {});
    GameObject* rain = Make("Rain", {});
    auto* weather = Make("Weather", {})->AddComponent<WeatherEffcetManager>();
    weather->clearDaySkyBox = AssetLoader<Material>::Load("Sky");
    weather->rainyDaySkyBox = AssetLoader<Material>::Load("Lit/#404040");
    weather->clearDayEffect = sun;
    weather->rainEffect = rain;
    weather->isRainMode = c.rainMode;
    weather->Apply(c.draw);
    EXPECT_EQ(weather->rainy(), c.rainy);
    EXPECT_EQ(sky->skybox.get(), c.rainy ? weather->rainyDaySkyBox.get() : weather->clearDaySkyBox.get());
    EXPECT_EQ(sun->activeSelf(), !c.rainy);
    EXPECT_EQ(rain->activeSelf(), c.rainy);
    Color want = c.rainy ? WeatherEffcetManager::RainyAmbient : before;
    EXPECT_FLOAT_EQ(sky->ambientLight.r, want.r);
    EXPECT_FLOAT_EQ(sky->ambientLight.g, want.g);
  }
}

TEST_F(SceneryTest, ARotatorSwingsAboutItsLocalZOnASine) {
  auto* swing = Make("Sign", {})->AddComponent<Rotator>();
  swing->_Angle = 10;
  swing->_Period = 1;
  // Runs until the rotator's own clock reaches t, then reads the angle. The clock is not rewound,
  // so calls must come with rising t: for an earlier t the condition holds at once and the angle
  // read is a later one.
  auto angleAt = [&](float t) {
    RunUntil(10, [&] { return swing->_Time >= t - 1e-4f; });
    float z = swing->transform().localEulerAngles().z;
    // Brings the angle into -180 to 180, so that a backward swing can be compared: 350 becomes 350
    // - 360 = -10.
    return z > 180 ? z - 360 : z;
  };
  float pi = 3.14159265f;
  EXPECT_NEAR(angleAt(pi / 2), 10, 0.05f);
  EXPECT_NEAR(angleAt(3 * pi / 2), -10, 0.05f);
  // The sine is steepest at its zero crossing, so this check is looser than those at the peaks:
  // running 1/60 past 2 pi already gives 10 * sin(1/60), about 0.17, while the same overshoot at a
  // peak costs about 0.001.
  EXPECT_NEAR(angleAt(2 * pi), 0, 0.2f);
  EXPECT_NEAR(swing->transform().localEulerAngles().x, 0, 1e-3f);
}

TEST_F(SceneryTest, ABirdDriftsAFixedStepPerPhysicsStepAndBobsOnRealTime) {
  // The start height of 12 lies far outside the bob of 1.5 either way, so a height added to the
  // start instead of set outright would fail the check on y.
  GameObject* o = Make("Bird", {5, 12, 7});
  auto* bird = o->AddComponent<MovingBird>();
  bird->horizontalSpeed = 0.1f;
  bird->verticalSpeed = 2;
  bird->amplitude = 1.5f;
  Frame();
  Time::timeScale = 0.5f;  // slowed: fewer physics steps, the same bob
  Run(2);
  Vector3 p = o->transform().position();
  EXPECT_NEAR(p.y, std::sin(Time::realtimeSinceStartup * 2) * 1.5f, 0.05f) << "an absolute height";
  EXPECT_NEAR(p.z, 7, 1e-4f);
  // Fifty steps of 0.1 carry x from 5 to about 10. The bounds 9 and 11 leave ten steps of slack on
  // either side.
  EXPECT_GT(p.x, 5 + 0.1f * 40);
  EXPECT_LT(p.x, 5 + 0.1f * 60) << "about 50 steps in 2 s at half speed";
  // The time scale belongs to no object of this test, so it is put back by hand. A failed EXPECT
  // does not return, so this line is reached even then.
  Time::timeScale = 1;
}

TEST_F(SceneryTest, TheRainFollowsTheCameraAboveAndAheadTurnedWithItsHeadingOnly) {
  GameObject* eye = Make("Eye", {10, 3, 10});
  // The pitch of 20 and the roll of 5 are there to be dropped: only the heading of 90 may reach
  // the rain.
  eye->transform().setRotation(Quaternion::Euler(20, 90, 5));
  auto* camera = eye->AddComponent<Camera>();
  GameObject* rain = Make("Rain", {});
  auto* follower = Make("Follower", {})->AddComponent<SnowController>();
  follower->Camera = camera;
  follower->RainFallParticleSystem = rain;
  Frame();
  Frame();  // the offset uses the heading from the frame before
  Vector3 e = rain->transform().eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 90, 1e-2f);
  Vector3 p = rain->transform().position();
  // 25 up, 7 back along the heading (+x).
  EXPECT_NEAR(p.x, 10 - 7, 1e-3f);
  EXPECT_NEAR(p.y, 3 + 25, 1e-3f);
  EXPECT_NEAR(p.z, 10, 1e-3f);
}

TEST_F(SceneryTest, SelfHidingCountsGameTimeFromEachShow) {
  GameObject* o = Make("Note", {});
  o->AddComponent<SelfDecativator>();
  // 9.9 s and then 10.1 s bracket the ten-second limit from both sides.
  Run(9.9f);
  EXPECT_TRUE(o->activeSelf());
  Run(0.2f);
  EXPECT_FALSE(o->activeSelf());
  o->SetActive(true);
  Run(6);
  o->SetActive(false);
  o->SetActive(true);  // shown again: ten seconds from now
  Run(6);
  EXPECT_TRUE(o->activeSelf());
  // By now 16.1 s have run since the object was first shown again but only 10.1 s since the last
  // show. The check before this one, at 12 s and 6 s, would fail if hiding did not restart the
  // count.
  Run(4.1f);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(SceneryTest, BlinkingRunsWhileShownAndRestartsOnTheNextShow) {
  GameObject* o = Make("Prompt", {});
  auto* text = o->AddComponent<Text>();
  o->SetActive(false);
  // Added while the object is inactive, so that flashingText is already set when SetActive(true)
  // starts the blink.
  o->AddComponent<BlinkText>()->flashingText = text;
  o->SetActive(true);
  EXPECT_TRUE(text->enabled());
  Run(0.32f);
  EXPECT_FALSE(text->enabled());
  Run(0.36f);
  EXPECT_TRUE(text->enabled());
  o->SetActive(false);
  Run(1);
  // Switched off by hand while hidden, so that only a restarted blink can turn the text on again
  // within one frame; otherwise a text left on from before would pass the last check.
  text->setEnabled(false);
  o->SetActive(true);
  Frame();
  EXPECT_TRUE(text->enabled()) << "a new blink starts shown";
}

TEST_F(SceneryTest, APopInGrowsFromNothingToItsSizeInOneSecond) {
  GameObject* o = Make("Panel", {});
  // The scale must be set before the component comes to life, since the size found then is the one
  // the pop-in grows back to.
  o->transform().setLocalScale({2, 3, 1});
  o->SetActive(false);
  o->AddComponent<ScaleSample>();
  o->SetActive(true);
  // Read straight after the show with no frame in between: the panel has to be at zero at once, or
  // it could be drawn full size before it starts to grow.
  EXPECT_EQ(o->transform().localScale().x, 0);
  EXPECT_EQ(o->transform().localScale().z, 1) << "depth unchanged";
  Run(0.5f);
  EXPECT_GT(o->transform().localScale().x, 0.1f);
  Run(0.6f);
  EXPECT_NEAR(o->transform().localScale().x, 2, 1e-4f);
  EXPECT_NEAR(o->transform().localScale().y, 3, 1e-4f);
}

TEST_F(SceneryTest, TheSteerHintLeansWithTheOnScreenButtons) {
  DrivingControls& controls = *DrivingControls::instance;
  DrivingButton* left = Make("Left", {})->AddComponent<DrivingButton>();
  DrivingButton* right = Make("Right", {})->AddComponent<DrivingButton>();
  // The controls are pointed at the test's own buttons, so that writing their input fields below
  // works like a finger on the screen.
  controls.leftButton = left;
  controls.rightButton = right;
  GameObject* o = Make("Hint", {});
  o->SetActive(false);
  auto* animator = o->AddComponent<Animator>();
  animator->controller = AssetLoader<AnimatorController>::Load("Lean");
  o->AddComponent<LeftRightAnimation>();
  o->SetActive(true);
  // Runs a frame so that the hint can turn the inputs into animator flags, then returns the first
  // flag set, in the order left, right, ideal. If two were set, only the earlier one would show.
  auto state = [&] {
    Frame();
    for (const char* s : {"leftturn", "rightturn", "ideal"})
      if (animator->GetBool(s)) return std::string(s);
    return std::string("none");
  };
  struct Case {
    float left, right;
    const char* shown;
    const char* state;
  };
  // With both buttons pressed left wins, and half a press is enough to lean. The cases share one
  // animator, so a left flag that stayed set would spoil the right case, and either one would
  // spoil the ideal case.
  for (Case c : {Case{1, 0, "leftturn", "Left"}, Case{0, 0.5f, "rightturn", "Right"}, Case{1, 1, "leftturn", "Left"},
                 Case{0, 0, "ideal", "Idle"}}) {
    left->input = c.left;
    right->input = c.right;
    EXPECT_EQ(state(), c.shown) << c.left << " / " << c.right;
    // The flags were set during the frame before; one more gives the animator time to change state
    // on them.
    Frame();
    EXPECT_EQ(animator->stateName(), c.state);
  }
}

TEST_F(SceneryTest, CullingDistancesForThreeLayersAndTheFarPlaneForTheRest) {
  GameObject* o = Make("Eye", {});
  auto* camera = o->AddComponent<Camera>();
  // Starts every layer at 5, so that the zeros expected below must have been written by the
  // script. A distance of 0 leaves a layer to the far plane.
  camera->layerCullDistances.fill(5);
  o->AddComponent<LayerCullingScript>();
  // No check follows for this object: the script only has to get through the frame without a
  // camera beside it.
  Make("NoCamera", {})->AddComponent<LayerCullingScript>();
  Frame();
  for (int layer = 0; layer < Camera::LayerCount; ++layer) {
    float want = layer == 14 ? 120 : layer == 16 ? 80 : layer == 21 ? 60 : 0;
    EXPECT_EQ(camera->layerCullDistances[layer], want) << "layer " << layer;
  }
}

TEST_F(SceneryTest, TheMenusBackKeyHidesItsObjectWhenShownAndQuitsTheGame) {
  GameObject* back = Make("BackButton", {});
  GameObject* o = Make("Menu", {});
  o->SetActive(false);
  o->AddComponent<OnBack>()->back = back;
  o->SetActive(true);
  EXPECT_FALSE(back->activeSelf());
  // A frame without the key comes first, to show that being shown does not itself ask to quit.
  Frame();
  EXPECT_FALSE(engine->quitRequested());
  Tap("Escape");
  EXPECT_TRUE(engine->quitRequested());
}

// Built on RaceWorld directly, because each case loads the level itself, with or without a store,
// where TrackWorld's SetUp would already have loaded one.
class IndicatorTest : public RaceWorld {};

TEST_F(IndicatorTest, HiddenForASavedModeOfOneShownOtherwiseOrWithoutAStore) {
  struct Case {
    bool store;
    int mode;
    bool shown;
  };
  // Only a 1 read from a store hides the arrow. In the last case the 1 is never written anywhere,
  // so the arrow must stay.
  for (Case c : {Case{true, 1, false}, Case{true, 2, true}, Case{false, 1, true}}) {
    SCOPED_TRACE(testing::Message() << (c.store ? "store, mode " : "no store, mode ") << c.mode);
    SetUp();
    Load(Mode::LEVEL, 1, c.store);
    // Written before the controller is added, so that the mode is in place whenever the controller
    // reads it.
    if (c.store) record().CurrentMode = c.mode;
    GameObject* o = GameObject::Create("Arrow");
    o->AddComponent<IndicatorController>();
    Frame();
    EXPECT_EQ(o->activeSelf(), c.shown);
  }
}

class DeveloperKeysTest : public TrackWorld {
 protected:
  // Both settings are static and would carry over into the next test. Resetting them here rather
  // than at the end of a test also covers one that stops early.
  void TearDown() override {
    ScreenShotTaker::developerKeys = false;
    Time::timeScale = 1;
    TrackWorld::TearDown();
  }
};

TEST_F(DeveloperKeysTest, PSlowsTimeAndRRestoresItOnlyWhenTheRunAsksForThem) {
  GameObject::Create("Keys")->AddComponent<ScreenShotTaker>();
  Tap("P");
  EXPECT_EQ(Time::timeScale, 1) << "off by default: P is only a key";
  ScreenShotTaker::developerKeys = true;
  Tap("P");
  EXPECT_FLOAT_EQ(Time::timeScale, ScreenShotTaker::PausedScale);
  Tap("R");
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(DeveloperKeysTest, ScreenshotsAreNamedByTheLocalTime) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 0 has to come out as 01. The
  // one-digit fields show the zero padding, which keeps file names in order of time.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 3;
  t.tm_sec = 9;
  EXPECT_EQ(ScreenShotTaker::FileName(t), "2026-01-05_07-03-09.png");
}

}  // namespace
