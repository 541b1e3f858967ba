// The off-road garage and its orbit camera: every car stands in the scene,
// browsing turns the camera to the next one with a short lock, and the
// camera orbits, zooms and eases within its limits.
#include <cmath>

#include "core/save/SaveCodec.h"
#include "engine/base/EngineSystem.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "menus/OrbitCamera.h"
#include "menus/VehicleMenuManagerOffRoad.h"
#include "menus/MenuWorld.h"

using namespace ca;

namespace {

// Checks the garage menu and its orbit camera by calling their methods and reading their public
// fields, with no taps on scene controls. The first fixture builds a small garage beside the
// loaded menu scene, because browsing and buying work on the player record kept by that scene's
// stores. Its tests call Build, then set the record, then activate the panel, since opening the
// garage reads the record. The second fixture runs the camera alone on its own engine and feeds it
// touches, keys, scroll and stick values frame by frame. Both clear the static input state before
// and after a test so nothing held down leaks into the next one.
class OffRoadGarageTest : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    MenuWorld::TearDown();
  }
  // The menu scene's stores, with a garage of `cars` car objects beside it.
  void Build(int cars) {
    // Enter comes first: it creates the engine and wakes the stores, and both record() and the
    // MainMenuManager::Instance handed over below depend on that.
    Enter();
    GameObject* rig = GameObject::Create("GarageCamera");
    rig->AddComponent<Camera>();
    orbit = rig->AddComponent<OrbitCamera>();
    // Starts disabled so that a test can see the garage switch it on when the panel opens.
    orbit->setEnabled(false);
    panel = GameObject::Create("OffRoadGarage");
    // The panel is inactive before the menu component is added, so the garage opens only when a
    // test activates it, after the cars and references below are in place.
    panel->SetActive(false);
    g = panel->AddComponent<VehicleMenuManagerOffRoad>();
    for (int i = 1; i <= cars; ++i) {
      GameObject* car = GameObject::Create("Car" + std::to_string(i));
      // Cars stand 6 units apart, car 1 at x = 6 and car 5 at x = 30, so no two share a position.
      car->transform().setPosition({static_cast<float>(i) * 6, 0, 0});
      g->GarageCars.push_back(car);
    }
    lock = GameObject::Create("Lock");
    buy = GameObject::Create("Buy");
    GameObject* price = GameObject::Create("Price");
    g->carLock = lock;
    g->BuyButton = buy;
    g->BuyPrice = price->AddComponent<Text>();
    g->menuManger = MainMenuManager::Instance;
    g->garageOrbitCamera = orbit;
  }
  // Car numbers start at 1 and the list at 0, so car 6 is entry 5. A number outside the garage
  // makes at() throw.
  Transform* carTransform(int n) { return &g->GarageCars.at(static_cast<size_t>(n) - 1)->transform(); }

  // These pointers do not own their objects. They are stale once the engine is reset, and the next
  // Build sets them again.
  OrbitCamera* orbit = nullptr;
  GameObject* panel = nullptr;
  VehicleMenuManagerOffRoad* g = nullptr;
  GameObject* lock = nullptr;
  GameObject* buy = nullptr;
};

TEST_F(OffRoadGarageTest, BrowsingWrapsOverEveryCarObjectAndTurnsTheCameraToIt) {
  Build(6);
  record().CurrentSelectedVehicle = 1;
  panel->SetActive(true);
  EXPECT_EQ(g->maxCars, 6) << "the number of car objects, taken when the garage opens";
  EXPECT_TRUE(orbit->enabled()) << "opening enables the camera";
  g->loadPreviousCar();
  EXPECT_EQ(g->currentCar, 6);
  EXPECT_EQ(record().CurrentSelectedVehicle, 6);
  EXPECT_EQ(orbit->target.get(), carTransform(6));
  EXPECT_TRUE(lock->activeSelf()) << "car 6 is not in the record: it can be looked at, not bought";
  EXPECT_FALSE(buy->activeSelf());
  // 20 frames are about 0.33 s, longer than the 0.2 s lock that loadPreviousCar leaves behind.
  // Without the wait the next call would be dropped.
  Frames(20);
  g->loadNextCar();
  EXPECT_EQ(g->currentCar, 1) << "from the last car, next is car 1";
  EXPECT_EQ(orbit->target.get(), carTransform(1));
  panel->SetActive(false);
  EXPECT_FALSE(orbit->enabled()) << "closing disables the camera";
}

// Steps twice from car 1 of 5 with a pause between. Next with 0.2 s waits 12 frames, still inside
// its 0.25 s lock, so it stays at car 2; 0.3 s gives 18 frames and reaches car 3. Previous wraps
// to car 5 and gets on to car 4 only after its shorter lock has run out.
TEST_F(OffRoadGarageTest, TheBrowseLockIsShortAndDropsWhatComesDuringIt) {
  struct Case {
    bool next;
    float gap;
    int reached;
  };
  // Next locks for 0.25 s, previous for 0.2 s.
  for (Case c : {Case{true, 0.2f, 2}, Case{true, 0.3f, 3}, Case{false, 0.15f, 5}, Case{false, 0.25f, 4}}) {
    SCOPED_TRACE(std::to_string(c.next) + " " + std::to_string(c.gap));
    Build(5);
    record().CurrentSelectedVehicle = 1;
    panel->SetActive(true);
    auto step = [&] { c.next ? g->loadNextCar() : g->loadPreviousCar(); };
    step();
    // Adding 0.5 rounds to the nearest frame. The cast alone cuts off the fraction, so a product a
    // hair under 9 would give 8 frames.
    Frames(static_cast<int>(c.gap * 60 + 0.5f));
    step();
    EXPECT_EQ(g->currentCar, c.reached);
    // Ends this case's scene and its garage, so the next Build starts on a new engine with no lock
    // still running.
    engine.reset();
  }
}

TEST_F(OffRoadGarageTest, ALockedCarIsBoughtWithGoldAndSaved) {
  Build(5);
  record().CurrentSelectedVehicle = 2;
  // Entry 1 is car 2, the car selected above. Lock, price and gold are all set before the panel
  // opens, because the price label is checked without any further refresh.
  record().CarsList[1].isLocked = true;
  record().CarsList[1].UnlockPrice = 500;
  record().PlayerGold = 800;
  panel->SetActive(true);
  EXPECT_TRUE(buy->activeSelf());
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_EQ(g->BuyPrice->text, "500");
  g->Unlock();
  EXPECT_EQ(record().PlayerGold, 300);
  EXPECT_FALSE(buy->activeSelf());
  EXPECT_FALSE(lock->activeSelf());
  // Reads the save file instead of the record, which proves that Unlock itself wrote the purchase:
  // 800 - 500 leaves 300.
  PlayerDataSerializeable saved = save::SaveCodec::Decode<PlayerDataSerializeable>(TempDir::Read(data / "GameState.Gd"));
  EXPECT_FALSE(saved.CarsList[1].isLocked);
  EXPECT_EQ(saved.PlayerGold, 300);
}

// Input for the next frame, fed once the frame has begun as a window's events are.
struct NextFrameInput : EngineSystem {
  std::function<void()> feed;
  int rank() const override { return SystemRank::Devices; }
  void frameStart() override {
    if (feed) feed();
    // Cleared after one use, so a feed reaches a single frame; input meant for several frames has
    // to be queued again for each.
    feed = nullptr;
  }
};

class OrbitCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    engine.addSystem(&input);
    GameObject* rig = GameObject::Create("GarageCamera");
    cam = rig->AddComponent<OrbitCamera>();
    GameObject* car = GameObject::Create("Car");
    // Away from the origin, so a camera circling the world's centre instead of its target would
    // fail the distance checks.
    car->transform().setPosition({2, 0.5f, -3});
    cam->target = &car->transform();
  }
  void TearDown() override {
    // The engine was given the address of input, and input, declared after engine, is destroyed
    // before it. It has to be unregistered here while both exist.
    engine.removeSystem(&input);
    Input::Reset();
  }
  void Frame() { engine.runFrame(1 / 60.0f); }
  void FrameWith(std::function<void()> feed) {
    input.feed = std::move(feed);
    Frame();
  }
  void Key(KeyCode k, bool down) {
    FrameWith([=] { Input::SetKey(k, down); });
  }
  // One finger goes down at (400, 300), moves by the whole amount in a single frame and is lifted.
  // No frame runs after the lift, so a caller sees the state right after the move and its own next
  // frame is the first without a finger.
  void Drag(Vector2 by) {
    Input::SetTouches({Touch{0, {400, 300}, TouchPhase::Began}});
    Frame();
    Input::SetTouches({Touch{0, Vector2{400, 300} + by, TouchPhase::Moved}});
    Frame();
    Input::SetTouches({});
  }
  float distanceToTarget() const { return (cam->transform().position() - cam->target->position()).magnitude(); }

  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  NextFrameInput input;
  OrbitCamera* cam = nullptr;
};

// At most one turn is added or taken off before clamping: 370 becomes 10 and -370 becomes -10, but
// 725 becomes 365 and is then cut to 360. -350 lies within a turn, so it is not wrapped to 10 but
// clamped to -20.
TEST_F(OrbitCameraTest, ClampAngleWrapsOneTurnThenClamps) {
  struct Case {
    float angle, min, max, clamped;
  };
  for (Case c : {Case{50, -20, 80, 50}, Case{100, -20, 80, 80}, Case{-30, -20, 80, -20}, Case{370, -20, 80, 10},
                 Case{-370, -20, 80, -10}, Case{725, -360, 360, 360}, Case{-350, -20, 80, -20}}) {
    EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(c.angle, c.min, c.max), c.clamped) << c.angle << " in " << c.min << ".." << c.max;
  }
}

TEST_F(OrbitCameraTest, StartsWithItsSettingsDefaults) {
  // Made without a game object, so no frame or start step has touched the values compared here.
  OrbitCamera fresh;
  EXPECT_FALSE(fresh.autoRotateOn);
  EXPECT_FALSE(fresh.autoRotateReverse);
  EXPECT_FLOAT_EQ(fresh.autoRotateSpeed, 1);
  EXPECT_FLOAT_EQ(fresh.autoRotateSpeedFast, 5);
  EXPECT_FLOAT_EQ(fresh.distance, 1.5f);
  EXPECT_FLOAT_EQ(fresh.distanceMin, 1);
  EXPECT_FLOAT_EQ(fresh.distanceMax, 3);
  EXPECT_FLOAT_EQ(fresh.speed, 1);
  EXPECT_FLOAT_EQ(fresh.xSpeed, 1);
  EXPECT_FLOAT_EQ(fresh.ySpeed, 1);
  EXPECT_FLOAT_EQ(fresh.yMinLimit, -20);
  EXPECT_FLOAT_EQ(fresh.yMaxLimit, 80);
  EXPECT_FLOAT_EQ(fresh.smoothTime, 2);
  EXPECT_FALSE(fresh.collision);
  EXPECT_FALSE(fresh.target);
}

TEST_F(OrbitCameraTest, APushOf100PixelsTurnsTwoDegreesAndEasesOut) {
  Frame();
  float before = cam->rotationYAxis;
  Drag({100, 0});
  // 100 pixels for 2 degrees is 0.02 degrees a pixel at the default speeds. It is measured before
  // any easing frame adds to the angle.
  EXPECT_NEAR(cam->rotationYAxis - before, 2, 1e-4f);
  float v = cam->velocityX;
  EXPECT_GT(v, 0);
  // For half a second without a finger the speed must fall in every frame yet stay above zero, so
  // the camera glides instead of stopping dead.
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_LT(cam->velocityX, v) << "frame " << i;
    EXPECT_GT(cam->velocityX, 0);
    v = cam->velocityX;
  }
}

TEST_F(OrbitCameraTest, AngleAndDistanceStayWithinTheirLimits) {
  struct Case {
    const char* name;
    Vector2 drag;
    float scroll;
  };
  for (Case c : {Case{"drag far up", {0, 4000}, 0}, Case{"drag far down", {0, -4000}, 0}, Case{"zoom far in", {0, 0}, 10},
                 Case{"zoom far out", {0, 0}, -10}, Case{"both", {3000, 3000}, 3}}) {
    SCOPED_TRACE(c.name);
    Drag(c.drag);
    // Two seconds of frames, with the scroll queued anew for each. The limits are asserted every
    // frame, so a brief overshoot that later settles also fails.
    for (int i = 0; i < 120; ++i) {
      FrameWith([&] { Input::AddScroll({0, c.scroll}); });
      ASSERT_GE(cam->rotationXAxis, -20);
      ASSERT_LE(cam->rotationXAxis, 80);
      ASSERT_GE(cam->distance, 1);
      ASSERT_LE(cam->distance, 3);
      ASSERT_NEAR(distanceToTarget(), cam->distance, 1e-3f);
    }
    // All cases share one camera and the zoom carries over, so the two cases without scroll must
    // come first to still find the default 1.5.
    float nearest = c.scroll > 0 ? 1.0f : c.scroll < 0 ? 3.0f : 1.5f;
    EXPECT_FLOAT_EQ(cam->distance, nearest) << "zoomed as far as it goes, or left alone";
    if (c.drag.y != 0) {
      EXPECT_FLOAT_EQ(cam->rotationXAxis, c.drag.y > 0 ? -20.0f : 80.0f) << "turned as far as it goes";
    }
  }
}

TEST_F(OrbitCameraTest, TheRightStickTurnsItAsADragWould) {
  Frame();
  float before = cam->rotationYAxis;
  // An axis keeps its value until it is set again, so this one call holds the stick over for all
  // 30 frames.
  Input::SetAxis("LookHorizontal", 1);
  for (int i = 0; i < 30; ++i) Frame();
  Input::SetAxis("LookHorizontal", 0);
  EXPECT_GT(cam->rotationYAxis, before + 5);
}

TEST_F(OrbitCameraTest, RSwitchesAutoRotationAndShiftTurnsFastWhileHeld) {
  Frame();
  Key(KeyCode::R, true);
  Key(KeyCode::R, false);
  EXPECT_TRUE(cam->autoRotateOn);
  EXPECT_TRUE(cam->rkeyActive);
  float before = cam->rotationYAxis;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_GT(cam->rotationYAxis, before) << "auto-rotation turns the camera";

  // Holding Shift changes autoRotateSpeed itself from 1 to 5, so the release has to put 1 back and
  // leave the rotation as R had set it.
  Key(KeyCode::LeftShift, true);
  EXPECT_TRUE(cam->faster);
  EXPECT_FLOAT_EQ(cam->autoRotateSpeed, 5);
  Key(KeyCode::LeftShift, false);
  EXPECT_FALSE(cam->faster);
  EXPECT_FLOAT_EQ(cam->autoRotateSpeed, 1);
  EXPECT_TRUE(cam->autoRotateOn) << "R switched it on before";

  Key(KeyCode::R, true);
  Key(KeyCode::R, false);
  EXPECT_FALSE(cam->autoRotateOn);
  // The same press with rotation off: the release must return it to off, not leave it running.
  Key(KeyCode::LeftShift, true);
  Key(KeyCode::LeftShift, false);
  EXPECT_FALSE(cam->autoRotateOn) << "Shift alone turns only while held";
}

TEST_F(OrbitCameraTest, WithoutATargetItStaysAndWarnsEachFrame) {
  cam->target = nullptr;
  cam->transform().setPosition({1, 2, 3});
  LogCapture log;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(log.count("warning: Orbit Camera - No Target Set"), 3);
  EXPECT_EQ(cam->transform().position(), Vector3(1, 2, 3));
}

}  // namespace
