// The race scene in a real window: the road after a handbrake slide, and
// the brake lights while the car brakes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/RunChoice.h"
#include "core/MConstants.h"
#include "drive/CarController.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Taps.h"
#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "support/Display.h"
#include "vehicles/LightsController.h"
#include "vehicles/SkidmarkManager.h"
#include "vehicles/VehicleSpawner.h"

using namespace ca;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads the race scene into a real 1280 by 720 window and hands the test a started race with the
// player's car. SetUp can stop half way, so TearDown has to cope with members that are still null.
class CarsInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    CA_SKIP_WITHOUT_DISPLAY();
    // The flags are static and outlive a test. A leftover true in isGameStarted would end the wait
    // loop below before the race had begun.
    MConstants::isGameStarted = MConstants::isGameOver = MConstants::isPlayerWin = false;
    window = SdlWindow::Open({"cars test", 1280, 720, false, false});
    ASSERT_TRUE(window);
    renderer = std::make_unique<gl::GlRenderer>(*window);
    ASSERT_TRUE(renderer->ok());
    engine = std::make_unique<Engine>(Engine::Settings{CA_CONTENT_DIR});
    engine->addSystem(renderer.get());
    // A fixed seed makes the scene's random draws repeat from run to run.
    Random::InitState(0);
    RunChoice run{MConstants::GAME_MODES::FREE, 1, 1};
    run.applyBeforeLoad();
    engine->scenes().loadNow(RunChoice::RaceScene);
    run.applyAfterLoad();
    // Waits at most 1200 frames, 20 seconds of game time, and taps Skip for as long as it is
    // found.
    for (int i = 0; i < 1200 && !MConstants::isGameStarted; ++i) {
      if (GameObject* skip = GameObject::Find("HUD/MissionInfo/Skip")) Taps::Tap(*skip);
      frames(1);
    }
    ASSERT_TRUE(MConstants::isGameStarted);
    ASSERT_TRUE(VehicleSpawner::instance && VehicleSpawner::instance->player);
    car = VehicleSpawner::instance->player->GetComponent<CarController>();
    ASSERT_TRUE(car);
    car->canControl = false;  // driven from here, as the keys would
  }
  void TearDown() override {
    // The engine holds a plain pointer to the renderer, so it is taken out before either goes. The
    // renderer was built on the window and therefore goes before it.
    if (engine) engine->removeSystem(renderer.get());
    engine.reset();
    renderer.reset();
    window.reset();
    Screen::width = 1280;
    Screen::height = 720;
    MConstants::isGameStarted = MConstants::isGameOver = false;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
  }
  // Pixels that are darker in `a` than in `b` by more than `by` (sum of channels).
  static int Darker(const gl::GlRenderer::Picture& a, const gl::GlRenderer::Picture& b, int by) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
      int sa = a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2], sb = b.rgba[i] + b.rgba[i + 1] + b.rgba[i + 2];
      n += sb - sa > by;
    }
    return n;
  }
  static int BrightRed(const gl::GlRenderer::Picture& p) {
    int n = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) n += p.rgba[i] > 200 && p.rgba[i + 1] < 90 && p.rgba[i + 2] < 90;
    return n;
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<gl::GlRenderer> renderer;
  std::unique_ptr<Engine> engine;
  CarController* car = nullptr;
};

TEST_F(CarsInAWindow, AHandbrakeSlideLeavesDarkMarksOnTheRoadAndBrakingLightsTheBrakeLights) {
  // 150 frames are 2.5 seconds of full throttle, which gives the car the speed it needs to slide
  // for the next 70 frames.
  car->input = CarInput{.throttle = 1};
  frames(150);
  car->input = CarInput{.steer = 1, .handbrake = 1};
  frames(70);
  SkidmarkManager* marks = GameObject::FindObjectOfType<SkidmarkManager>();
  ASSERT_TRUE(marks);
  EXPECT_GT(marks->numMarks, 60);
  // Braking while it still rolls: the brake lights come on.
  car->input = CarInput{.brake = 1};
  frames(3);
  auto* lights = car->GetComponent<LightsController>();
  ASSERT_TRUE(lights);
  ASSERT_TRUE(lights->isOn());
  auto withEverything = renderer->Capture(1);
  ASSERT_EQ(withEverything.width, 1280);

  // No engine frame is run between the captures, so the car and the road stay put and the marks
  // are what differs.
  GameObject& markObject = marks->gameObject();
  markObject.SetActive(false);
  auto withoutMarks = renderer->Capture(1);
  markObject.SetActive(true);
  EXPECT_GT(Darker(withEverything, withoutMarks, 30), 400) << "the road is darker where the wheels slid";
  EXPECT_EQ(Darker(withoutMarks, withEverything, 30), 0) << "marks only ever darken";

  // The marks are back on by now, so this picture differs from the first by the brake lights
  // alone.
  for (const Ref<GameObject>& light : lights->Lights) light->SetActive(false);
  auto unlit = renderer->Capture(1);
  EXPECT_GT(BrightRed(withEverything), BrightRed(unlit) + 100) << "the lit brake lights show bright red";
}

}  // namespace
