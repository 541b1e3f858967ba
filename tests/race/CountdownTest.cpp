// The start countdown: a level without a story camera starts at once; one
// with a story camera holds the run for 14 seconds of game time.
#include "drive/DrivingButton.h"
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
  // FREE mode looks the story camera up in the LEVEL list as well.
  for (Case c : {Case{Mode::LEVEL, 5, "Story/StoryCamera"}, Case{Mode::FREE, 5, "Story/StoryCamera"},
                 Case{Mode::MEGA, 2, "Mega2/StoryCamera"}}) {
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

TEST_F(CountdownTest, ASlowedGameStretchesTheHold) {
  Load(Mode::LEVEL, 5);
  Frame();
  Time::timeScale = 0.5f;
  float held = RunUntil(40, [] { return MConstants::isGameStarted; });
  EXPECT_NEAR(held, 14.0f, Step);  // game time
  EXPECT_NEAR(Time::unscaledTime, 28.0f, 0.1f);
}

}  // namespace
