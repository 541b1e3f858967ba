// The track objects where the player meets them: in the levels of the real
// race scene, one run per kind of object.
#include <gtest/gtest.h>

#include <memory>

#include "core/MConstants.h"
#include "drive/CarController.h"
#include "drive/ChaseCamera.h"
#include "engine/core/Engine.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"
#include "hud/PauseMenuManager.h"
#include "track/PunchController.h"
#include "track/WeatherEffcetManager.h"
#include "track/WindPush.h"
#include "vehicles/Autopilot.h"
#include "support/TempDir.h"
#include "vehicles/VehicleSpawner.h"

using namespace ca;

namespace {

// Loads the real race scene into a fresh engine, steps it at a fixed 1/60 s and checks what the
// track objects did to the car, the HUD and the cameras. A test calls Load first, because Obj, Car
// and Hud look things up in the running engine or in singletons. Released then lets the start
// pass, and Run or RunUntil moves time on. Mode, level, win flags and the autopilot switch are
// globals outside the engine, so Load sets them before the scene is built.
class TrackInRace : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;
  void TearDown() override {
    engine.reset();
    // The switch is static and would otherwise carry over into the next test of the same process.
    Autopilot::engaged = false;
  }
  void Load(MConstants::GAME_MODES mode, int level, bool autopilot, uint32_t seed = 1) {
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = level;
    MConstants::isPlayerWin = MConstants::isGameOver = MConstants::isGameStarted = false;
    Autopilot::engaged = autopilot;
    // The old engine has to go first: the assignment below alone would build the new one while the
    // old one still lived.
    engine.reset();
    engine = std::make_unique<Engine>(Engine::Settings{CA_CONTENT_DIR});
    // Seeding comes before the scene loads, so whatever the scene draws at random is the same on
    // each run with that seed.
    Random::InitState(seed);
    engine->scenes().loadNow("Crash_Arena_Env");
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += Frame) engine->runFrame(Frame);
  }
  template <class F>
  bool RunUntil(float limit, F&& done) {
    // Time here is game time. The condition is asked before each frame and once more after the
    // last, so one that already holds costs no frame and one met by the final frame still counts.
    for (float t = 0; t < limit; t += Frame) {
      if (done()) return true;
      engine->runFrame(Frame);
    }
    return done();
  }
  // An ASSERT inside a helper leaves only the helper: after a start that never comes the test is
  // marked failed, but its body runs on.
  void Released() { ASSERT_TRUE(RunUntil(20, [] { return MConstants::isGameStarted; })); }
  // Splits the path at its first slash: "Levels/Level01/Objects" looks for a root "Levels" and
  // hands "Level01/Objects" to Find. A path without a slash is the root itself. Throwing instead
  // of returning null puts the missing path into the test's failure.
  static GameObject& Obj(const std::string& path) {
    std::string head = path.substr(0, path.find('/'));
    for (GameObject* root : Engine::get().roots())
      if (root->name == head) {
        if (head.size() == path.size()) return *root;
        if (Transform* t = root->transform().Find(path.substr(head.size() + 1))) return t->gameObject();
      }
    throw std::runtime_error("no object " + path);
  }
  // Asks the spawner on each call, because a switcher can replace the player's car in the middle
  // of a run.
  static GameObject& Car() { return *VehicleSpawner::instance->player; }
  static HudMenuManager& Hud() { return *HudMenuManager::instance; }
  // True for a finished race as well as a lost one, so callers check isPlayerWin separately.
  static bool Ended() { return Hud().gameOverMenu->activeInHierarchy() || Hud().reviveMenu->activeInHierarchy(); }
  // Overwrites the velocity too, so a moved car keeps none of its former speed unless the caller
  // passes one. The rotation stays as it was.
  static void Place(GameObject& car, Vector3 at, Vector3 velocity = {}) {
    car.transform().setPosition(at);
    car.GetComponent<Rigidbody>()->setVelocity(velocity);
  }
  TempDir data;
  std::unique_ptr<Engine> engine;
};

TEST_F(TrackInRace, HammersOverTheBridgeAndTheSwitcherOfLevelTwo) {
  Load(MConstants::GAME_MODES::LEVEL, 2, true);
  // Looked up before the run, while the car still stands at this path. The check at the end
  // compares addresses, so the player's car must be this very object.
  GameObject& parked = Obj("Levels/Level02/Objects/Switcher1/Car");
  Released();
  ASSERT_TRUE(RunUntil(120, Ended));
  EXPECT_TRUE(MConstants::isPlayerWin) << "the autopilot waits out the hammers and finishes";
  EXPECT_EQ(Hud().currentHealth, 100) << "untouched";
  EXPECT_EQ(&Car(), &parked) << "it drives on in the car the switcher handed over";
  int swinging = 0;
  for (const char* h : {"Hammer1", "Hammer2"}) {
    GameObject& pivot = Obj(std::string("Levels/Level02/Objects/HammerBridge1/") + h + "/Pivot");
    // The bool adds 0 or 1, so a sum of 2 means that both animators are on.
    swinging += pivot.GetComponent<Animator>()->enabled();
  }
  EXPECT_EQ(swinging, 2);
}

TEST_F(TrackInRace, AKitOfLevelOneHealsTheCar) {
  Load(MConstants::GAME_MODES::LEVEL, 1, false);
  Released();
  GameObject& kit = Obj("Levels/Level01/Objects/HealthKit1");
  Hud().currentHealth = 40;
  // The car is put 1.2 below the kit's own position, and the health going from 40 to 70 shows a
  // gain of 30.
  Place(Car(), kit.transform().position() - Vector3{0, 1.2f, 0});
  Run(0.2f);
  EXPECT_EQ(Hud().currentHealth, 70);
  EXPECT_FALSE(Obj("Levels/Level01/Objects/HealthKit1/Inner").activeSelf());
}

TEST_F(TrackInRace, PropsOfLevelOneStayUntilTheCarHitsThemAndTheHitHurts) {
  Load(MConstants::GAME_MODES::LEVEL, 1, false);
  Released();
  GameObject& crate = Obj("Levels/Level01/Objects/Props1/Crate1");
  Rigidbody& body = *crate.GetComponent<Rigidbody>();
  // Two seconds without a touch come first, to show that physics alone does not set the crate
  // loose.
  Run(2);
  EXPECT_TRUE(body.isKinematic());
  Vector3 at = crate.transform().position();
  // Eight units behind the crate at 25 per second: the car arrives after about 0.32 s, well inside
  // the 1.5 s run below.
  Vector3 back = crate.transform().parent()->forward() * -8.0f;
  Place(Car(), Vector3{at.x, 0.1f, at.z} + back, crate.transform().parent()->forward() * 25.0f);
  Car().transform().setRotation(crate.transform().parent()->rotation());
  Run(1.5f);
  EXPECT_FALSE(body.isKinematic()) << "knocked loose";
  EXPECT_LT(Hud().currentHealth, 100) << "a careless run costs health";
}

TEST_F(TrackInRace, TheRampCameraOfLevelOneFilmsTheJumpAndGivesTheViewBack) {
  Load(MConstants::GAME_MODES::LEVEL, 1, true);
  GameObject& ramp = Obj("Levels/Level01/Objects/RampCam1Camera");
  Camera& chase = *ChaseCamera::instance->GetComponent<Camera>();
  Released();
  // While the ramp's camera object is active the chase camera must be off, and the other way round
  // once it is inactive again.
  ASSERT_TRUE(RunUntil(40, [&] { return ramp.activeSelf(); })) << "the autopilot drives over the kicker";
  EXPECT_FALSE(chase.enabled());
  ASSERT_TRUE(RunUntil(5, [&] { return !ramp.activeSelf(); }));
  EXPECT_TRUE(chase.enabled());
}

TEST_F(TrackInRace, TheSwitchingTabletopOfLevelFourHandsOverOneOfItsCars) {
  Load(MConstants::GAME_MODES::LEVEL, 4, true);
  GameObject& waiting = Obj("Levels/Level04/Objects/RampCam1Cars");
  // The three cars are remembered before the start, so the later search can tell by address
  // whether the player's car is one of them.
  std::vector<GameObject*> cars;
  for (Transform* t : waiting.transform().children()) cars.push_back(&t->gameObject());
  ASSERT_EQ(cars.size(), 3u);
  Released();
  ASSERT_TRUE(RunUntil(40, [&] { return std::find(cars.begin(), cars.end(), &Car()) != cars.end(); }));
  ASSERT_TRUE(RunUntil(120, Ended));
  EXPECT_TRUE(MConstants::isPlayerWin) << "and the new car finishes";
}

TEST_F(TrackInRace, ThePunchesOfLevelThreeShootIntoTheLane) {
  Load(MConstants::GAME_MODES::LEVEL, 3, false);
  Released();
  GameObject& fist = Obj("Levels/Level03/Objects/PunchLane1/Punch1/Fist");
  Vector3 rest = Obj("Levels/Level03/Objects/PunchLane1/Punch1/Rest").transform().position();
  Vector3 reach = Obj("Levels/Level03/Objects/PunchLane1/Punch1/Reach").transform().position();
  float nearest = 1e9f;
  // Steps the frames itself instead of calling Run, because the closest approach has to be sampled
  // every frame: at the end of the six seconds the fist may be anywhere in its stroke.
  for (float t = 0; t < 6; t += Frame) {
    engine->runFrame(Frame);
    nearest = std::min(nearest, Vector3::Distance(fist.transform().position(), reach));
  }
  EXPECT_LT(nearest, 0.05f) << "it reaches its punch point";
  // Keeps the check above meaningful: with rest and reach this far apart, a fist that never moved
  // could not pass it.
  EXPECT_GT(Vector3::Distance(rest, reach), 1.5f);
}

TEST_F(TrackInRace, TheWindOverTheJumpOfLevelSevenPushesTheCar) {
  Load(MConstants::GAME_MODES::LEVEL, 7, false);
  Released();
  GameObject& zone = Obj("Levels/Level07/Objects/Wind1");
  Place(Car(), zone.transform().position() - Vector3{0, 8.5f, 0});
  Run(0.3f);
  EXPECT_TRUE(Car().GetComponent<CarController>()->extension<WindPush>()->inWindZone);
}

TEST_F(TrackInRace, ARainyDayOfLevelThreeDarkensTheSkyAndRainsAboveTheCamera) {
  // The weather is drawn at the start: some seed gives rain.
  bool rainy = false;
  // Tries seeds 1 to 39, each in a fresh engine, and stops at the first rainy one, so that engine
  // is still loaded for the checks below.
  for (uint32_t seed = 1; seed < 40 && !rainy; ++seed) {
    Load(MConstants::GAME_MODES::LEVEL, 3, false, seed);
    Run(0.1f);
    rainy = Obj("Levels/Level03/Objects/Weather").GetComponent<WeatherEffcetManager>()->rainy();
  }
  ASSERT_TRUE(rainy);
  EXPECT_EQ(RenderSettings::active()->skybox.name(), "RainySky");
  EXPECT_FALSE(Obj("Levels/Level03/Objects/Weather/Birds").activeSelf());
  GameObject& rain = Obj("Weather/Rain");
  EXPECT_TRUE(rain.activeSelf());
  Run(0.5f);
  EXPECT_GT(rain.transform().position().y, ChaseCamera::instance->transform().position().y + 20);
}

TEST_F(TrackInRace, CrossingTheBarrierOfLevelSixUnpassedBlowsTheCratesApart) {
  Load(MConstants::GAME_MODES::LEVEL, 6, false);
  Released();
  // Both references are taken before the blast: it unparents the crate, which this path would then
  // no longer find.
  GameObject& crate = Obj("Levels/Level06/Objects/Explosion/Crate1");
  GameObject& fence = Obj("Levels/Level06/Objects/Explosion/Fence");
  // Backwards over the line from the lap's far side: the barrier without the checker.
  Place(Car(), {0, 0.1f, 20}, {0, 0, -10});
  ASSERT_TRUE(RunUntil(3, [&] { return !fence.activeSelf(); }));
  EXPECT_EQ(crate.transform().parent(), nullptr);
  // Measured from where the crate is when the fence vanishes, so only the flight after that moment
  // counts.
  Vector3 stood = crate.transform().position();
  Run(0.5f);
  EXPECT_GT(Vector3::Distance(crate.transform().position(), stood), 1) << "flung away";
  EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(TrackInRace, TheBackKeyPausesTheRaceAndThePauseMenuLeavesForTheMenuScene) {
  DataFolder::Set(data.path());  // the menu scene's progress store saves there
  Load(MConstants::GAME_MODES::LEVEL, 1, false);
  Run(0.5f);
  ScriptPlayer player(Script::Parse("key tap Escape\n", "back"));
  engine->addSystem(&player);
  Run(0.1f);
  // The engine holds a pointer to this local player and outlives the test body, so the player must
  // be taken out before it goes out of scope.
  engine->removeSystem(&player);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Crash_Arena_Env") << "a stray press keeps the run";
  GameObject* menu = GameObject::Find("HUD/PauseMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->activeInHierarchy());
  menu->GetComponent<PauseMenuManager>()->Continue();
  // Continue leads to the menu scene here, not back into the race, and a few frames run before the
  // active scene is checked.
  Run(0.1f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
}

// A car that leaves the road and drives at a tall ramp from the side or the
// back stops at the wall it sees there, on the ground, and never comes out
// inside or beyond the ramp: the tower of mega 15 at the middle of its climb,
// where its side stands 35 m high, and the back of its first kicker.
TEST_F(TrackInRace, ACarDrivenAtATallRampsSideOrBackStopsAtIt) {
  const struct {
    const char* ramp;
    float along;  // of the ramp's length, where the car aims
    bool fromSide;
  } cases[] = {{"Table002Up", 0.65f, true}, {"Kicker001", 0.5f, true}, {"Kicker001", 1.0f, false}};
  for (const auto& c : cases) {
    Load(MConstants::GAME_MODES::MEGA, 15, false);
    Released();
    Transform& ramp = Obj(std::string("MegaLevels/Mega15/Ramps/") + c.ramp).transform();
    const Vector3 foot = ramp.position(), size = ramp.localScale(), ahead = ramp.forward(), side = ramp.right();
    // The ramp's position is the start of its length: 0.5 aims at the middle and 1.0 at the far
    // end, which is the back face.
    const Vector3 aim = foot + ahead * (size.z * c.along);
    const Vector3 out = c.fromSide ? side : ahead;  // the face the car meets, outwards
    const float face = c.fromSide ? size.x / 2 : 0;  // how far out along `out` that face stands from `aim`
    const std::string what = std::string(c.ramp) + (c.fromSide ? " side" : " back");
    GameObject& car = Car();
    // Starts 8 units out from the face, moving towards it at 12 per second, so it would arrive
    // after about 0.67 s of the 3 s.
    Place(car, aim + out * (face + 8) + Vector3{0, 0.6f, 0}, out * -12.0f);
    car.transform().setRotation(Quaternion::LookRotation(out * -1.0f));
    Input::SetKey(KeyCode::UpArrow, true);
    float nearest = 1e9f, highest = -1e9f;
    for (float t = 0; t < 3; t += Frame) {
      engine->runFrame(Frame);
      Vector3 at = car.transform().position();
      // Signed distance from the face: about 8 at the start, 0 on the face and negative inside or
      // beyond it. Keeping the minimum catches a car that passes through and comes out again.
      nearest = std::min(nearest, Vector3::Dot(at - aim, out) - face);
      highest = std::max(highest, at.y);
    }
    // Key state is set through a static call, so the key is let go before the next case starts.
    Input::SetKey(KeyCode::UpArrow, false);
    EXPECT_GT(nearest, 0.5f) << what << ": the car's middle came this near the face, or through it";
    EXPECT_LT(highest, 3.0f) << what << ": the car climbed the wall";
  }
}

}  // namespace
