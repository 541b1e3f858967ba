// The start countdown: a level without a story camera starts at once; one
// with a story camera holds the run for 14 seconds of game time.
#include <optional>

#include "drive/DrivingButton.h"
#include "engine/input/Script.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/ui/Button.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

class CountdownTest : public RaceWorld {
 protected:
  static bool ControlsOn() { return DrivingControls::instance->enabled() && Active("Controls/Gas"); }
};

TEST_F(CountdownTest, WithoutAStoryCameraTheRunStartsInTheSceneStartStep) {
  Load(Mode::LEVEL, 1);
  Obj("HUD/Black").SetActive(true);
  Frame();
  EXPECT_TRUE(MConstants::isGameStarted);
  EXPECT_TRUE(ControlsOn());
  EXPECT_FALSE(Active("Controls/Handbrake")) << "show controls leaves the handbrake hidden";
  EXPECT_FALSE(Active("HUD/Go")) << "every countdown text is hidden";
  EXPECT_FALSE(Active("HUD/Black")) << "the black overlay ends hidden";
  EXPECT_FALSE(Active("HUD/MissionInfo"));
}

TEST_F(CountdownTest, AStoryCameraHoldsTheRunForFourteenSeconds) {
  struct Case {
    Mode mode;
    int level;
    const char* camera;
  };
  for (Case c : {Case{Mode::LEVEL, 5, "Story/StoryCamera"}, Case{Mode::MEGA, 2, "Mega2/StoryCamera"}}) {
    SCOPED_TRACE(c.camera);
    MConstants::isGameStarted = true;  // left over from an earlier run
    Load(c.mode, c.level);
    Frame();
    EXPECT_FALSE(MConstants::isGameStarted);
    EXPECT_TRUE(Active(c.camera));
    EXPECT_TRUE(Active("HUD/MissionInfo"));
    EXPECT_FALSE(ControlsOn());
    float clock = Clock().time;
    float held = RunUntil(20, [] { return MConstants::isGameStarted; });
    EXPECT_NEAR(held, 14.0f, Step + 1e-3f);
    EXPECT_EQ(Clock().time, clock) << "the clock stood still while held";
    EXPECT_FALSE(Active(c.camera));
    EXPECT_FALSE(Active("HUD/MissionInfo"));
    EXPECT_TRUE(ControlsOn());
  }
}

TEST_F(CountdownTest, AStoryCameraUnderALevelThatIsOffCountsAsNone) {
  // FREE mode looks the story camera up in the LEVEL list, but leaves that
  // level switched off: nothing could show the shot.
  Load(Mode::FREE, 5);
  Frame();
  EXPECT_TRUE(MConstants::isGameStarted) << "the free run starts at once";
  EXPECT_TRUE(ControlsOn());
  EXPECT_FALSE(Active("HUD/MissionInfo"));
  EXPECT_FALSE(Active("Story/StoryCamera"));
}

TEST_F(CountdownTest, StartNowReleasesTheRunOnceFromATapTheKeyboardOrAController) {
  for (const char* key : {"", "Return", "Space", "GamepadA"}) {  // "": a tap
    SCOPED_TRACE(*key ? key : "tap");
    Load(Mode::LEVEL, 5);
    Frame();
    Run(1);
    ASSERT_FALSE(MConstants::isGameStarted);
    std::optional<ScriptPlayer> player;
    if (*key) {
      player.emplace(Script::Parse(std::string("key tap ") + key + "\n", "press"));
      engine->addSystem(&*player);
    } else {
      Obj("HUD/MissionInfo/Skip").GetComponent<Button>()->Click();
    }
    Frame();
    if (player) engine->removeSystem(&*player);
    EXPECT_TRUE(MConstants::isGameStarted);
    EXPECT_FALSE(Active("HUD/MissionInfo"));
    EXPECT_TRUE(DrivingControls::instance->enabled());
    Input::SetLastDevice(InputDevice::Touch);
    Frame();
    EXPECT_TRUE(ControlsOn());

    // Later something takes the controls away again; the story camera's own
    // release time passing must not bring them back.
    DrivingControls::instance->HideControls();
    Run(14);
    EXPECT_FALSE(Active("Controls/Gas")) << "the run was released a second time";
  }
}

TEST_F(CountdownTest, ASlowedGameStretchesTheHold) {
  Load(Mode::LEVEL, 5);
  Frame();
  Time::timeScale = 0.5f;
  float held = RunUntil(40, [] { return MConstants::isGameStarted; });
  EXPECT_NEAR(held, 14.0f, Step);  // game time
  EXPECT_NEAR(Time::unscaledTime, 28.0f, 0.1f);
}

}  // namespace
