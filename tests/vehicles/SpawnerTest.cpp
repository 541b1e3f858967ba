// The vehicle spawner on the race fixture: where the player's car starts,
// resets, switches, swaps to the next car and is replaced by a fresh copy.
#include <set>

#include "drive/ChaseCamera.h"
#include "drive/Trailer.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "race/CheckPointController.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

// Adds helpers to the race fixture for checking headings, places and the current reset point. A
// test loads a mode and level, and the first Frame() after that puts the player's car in the race.
class SpawnerTest : public RaceWorld {
 protected:
  // Yaw in degrees of a rotation that has no pitch or roll.
  static float Yaw(Quaternion q) { return q.eulerAngles().y; }
  // A turn about the vertical axis alone has x = z = 0 in its quaternion; pitch or roll makes one
  // of them differ from zero.
  static bool YawOnly(Quaternion q) { return std::abs(q.x) < 1e-6f && std::abs(q.z) < 1e-6f; }
  static bool Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) { return Vector3::Distance(a, b) < tolerance; }
  static CarController& Car(const std::string& path) { return *Obj(path).GetComponent<CarController>(); }
  static GameObject* ResetPoint() { return CheckPointController::instance->resetPoint.get(); }
};

TEST_F(SpawnerTest, TheCarStartsAtARandomStartPointWithItsHeadingOnly) {
  Load(Mode::LEVEL, 1);
  Frame();
  std::set<float> xs;
  // Twenty draws make it very unlikely that one of the two points is missed: if both are equally
  // likely, about one chance in 500,000.
  for (int draw = 0; draw < 20; ++draw) {
    Spawner().Spawn();
    Transform& t = PlayerCar().transform();
    xs.insert(t.position().x);
    EXPECT_TRUE(YawOnly(t.rotation()));
    // StartA is at x = -3 and StartB at x = 3, so the sign of x tells which was drawn.
    bool atA = t.position().x < 0;
    EXPECT_TRUE(Near(t.position(), Obj(atA ? "Flat/StartA" : "Flat/StartB").transform().position()));
    // The start point's heading without its pitch and roll (B has no roll: exactly its yaw).
    EXPECT_LT(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, atA ? 0 : 30, 0)), atA ? 1.0f : 0.1f);
  }
  EXPECT_EQ(xs, (std::set<float>{-3, 3}));
  EXPECT_EQ(PlayerCar().transform().parent(), nullptr) << "taken out of its parent";
}

TEST_F(SpawnerTest, AStartPointAtTheOriginMeansWhereTheChaseCameraIs) {
  Load(Mode::LEVEL, 6);
  // The camera is moved before the first frame, since that frame places the car and reads the
  // camera's position and heading.
  ChaseCamera::instance->transform().setPosition({8, 4, -12});
  Frame();
  Transform& car = PlayerCar().transform();
  EXPECT_NEAR(car.position().x, 8, 0.01f);
  EXPECT_NEAR(car.position().z, -12, 0.01f);
  EXPECT_NEAR(Yaw(car.rotation()), 45, 0.5f) << "the camera's heading";
}

TEST_F(SpawnerTest, TheStoreChoosesTheCarAndTheHandling) {
  Load(Mode::LEVEL, 1, /*store=*/true);
  // The record counts cars from 1, so 2 is Blue. SelectVehicle counts from 0, where Blue is 1.
  record().CurrentSelectedVehicle = 2;
  record().isRacingModeOn = false;
  Frame();
  EXPECT_EQ(PlayerCar().name, "Blue");
  EXPECT_EQ(VehicleSettings::behaviorType, 3) << "drift";
  EXPECT_FALSE(Active("Cars/Red"));

  // Set to a value the store did not choose, so that finding 4 again after the second load shows
  // that nothing overwrote it.
  VehicleSettings::behaviorType = 4;
  Load(Mode::LEVEL, 1, /*store=*/false);
  Frame();
  EXPECT_EQ(PlayerCar().name, "Red") << "the scene's choice";
  EXPECT_EQ(VehicleSettings::behaviorType, 4);
}

TEST_F(SpawnerTest, ACarNumberBeyondTheSceneIsClampedAndKeptInTheRecord) {
  // There are three cars: 99 ends at the last, while 0 and -5 end at the first. The clamping
  // applies to the car that is picked and is not written back to the record.
  for (auto [chosen, expected] : {std::pair{99, "Green"}, std::pair{0, "Red"}, std::pair{-5, "Red"}}) {
    SCOPED_TRACE(chosen);
    Load(Mode::LEVEL, 1, /*store=*/true);
    record().CurrentSelectedVehicle = chosen;
    LogCapture log;
    Frame();
    EXPECT_EQ(PlayerCar().name, expected);
    EXPECT_EQ(record().CurrentSelectedVehicle, chosen);
    // Searching backwards from position 0 matches only at the start of the line, so this checks
    // the log level and not the word inside a message.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
  }
}

TEST_F(SpawnerTest, SpawningAnotherCarParksTheOldOne) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject& red = PlayerCar();
  Spawner().SelectVehicle(1);
  Spawner().Spawn();
  EXPECT_FALSE(red.activeSelf());
  // Spawn takes control away from the car it parks. switchVehicle differs here and leaves the flag
  // alone.
  EXPECT_FALSE(red.GetComponent<CarController>()->canControl);
  GameObject& blue = PlayerCar();
  EXPECT_EQ(blue.name, "Blue");
  EXPECT_TRUE(blue.activeSelf());
  EXPECT_TRUE(blue.GetComponent<CarController>()->canControl);
  EXPECT_EQ(ChaseCamera::instance->target.get(), &blue);
}

TEST_F(SpawnerTest, ReSpawnGoesToTheNextCarOnceASecondAndWraps) {
  Load(Mode::LEVEL, 1);
  Frame();
  Spawner().ReSpawn();
  EXPECT_EQ(PlayerCar().name, "Blue");
  // This call and the one at 0.9 seconds fall within the lock. The call at 1.1 seconds works,
  // which also shows that refused calls do not start the second anew.
  Spawner().ReSpawn();
  Run(0.9f);
  Spawner().ReSpawn();
  EXPECT_EQ(PlayerCar().name, "Blue") << "locked for a second";
  Run(0.2f);
  Spawner().ReSpawn();
  EXPECT_EQ(PlayerCar().name, "Green");
  Run(1.1f);
  Spawner().ReSpawn();
  EXPECT_EQ(PlayerCar().name, "Red") << "the last car wraps to the first";
  EXPECT_EQ(DrivingControls::instance->cars.size(), 2u) << "the car list is refreshed (player and opponent)";
}

TEST_F(SpawnerTest, AFailedReSpawnIsLoggedAndStillUnlocksAfterASecond) {
  Load(Mode::LEVEL, 1);
  Frame();
  // Empties the slot of the next car, so that the respawn fails after the lock has been taken.
  Spawner().selectableVehicles[1] = nullptr;
  LogCapture log;
  Spawner().ReSpawn();
  EXPECT_TRUE(log.contains("error: Respawn selectableVehicles has no car 1"));
  EXPECT_EQ(PlayerCar().name, "Red");
  Run(1.1f);
  Spawner().ReSpawn();
  // The failed attempt has still moved the choice on: the next one goes to car 2 and does not
  // stick at the empty slot 1.
  EXPECT_EQ(PlayerCar().name, "Green");
}

TEST_F(SpawnerTest, TheChangeCarButtonChangesTheCarOnlyWhenTheVideosRewardArrives) {
  Load(Mode::LEVEL, 1);
  Frame();
  Spawner().ChangeCarButton();  // no ads service: nothing at all
  EXPECT_EQ(PlayerCar().name, "Red");

  std::function<void()> pending;
  // Keeps the reward instead of running it, so the test decides when, or whether, the video pays
  // out.
  DrivingControls::showRewardedVideo = [&](std::function<void()> reward) { pending = std::move(reward); };
  Spawner().ChangeCarButton();
  Run(2);
  EXPECT_EQ(PlayerCar().name, "Red") << "a video closed early changes nothing";
  ASSERT_TRUE(pending);
  pending();
  EXPECT_EQ(PlayerCar().name, "Blue");
}

TEST_F(SpawnerTest, ResetCarPutsTheCarThreeUnitsAboveAStartPointWhateverCheckpointItPassed) {
  Load(Mode::LEVEL, 1);
  Frame();
  // Passing both checkpoints moves the reset point to CP2's target. Without that, a reset to the
  // start would look the same as a reset to the last checkpoint.
  for (const char* cp : {"Flat/CP1", "Flat/CP2"}) {
    Vector3 at = Obj(cp).transform().position();
    Teleport(PlayerCar(), {at.x, 0, at.z});
    RunUntil(1, [&] { return !Active(cp); });
  }
  ASSERT_EQ(ResetPoint(), &Obj("Flat/CP2/Target"));
  Body(PlayerCar()).setVelocity({4, 0, 12});
  Spawner().ResetCar();
  // Read after ResetCar, because the reset draws a start point and makes it the new reset point.
  GameObject* start = ResetPoint();
  ASSERT_TRUE(start == &Obj("Flat/StartA") || start == &Obj("Flat/StartB"));
  Transform& car = PlayerCar().transform();
  EXPECT_TRUE(Near(car.position(), start->transform().position() + Vector3{0, 3, 0}));
  // Spawn keeps the heading alone, whereas ResetCar takes the start point's pitch and roll too.
  EXPECT_LT(Quaternion::Angle(car.rotation(), start->transform().rotation()), 0.1f) << "the full rotation";
  EXPECT_EQ(Body(PlayerCar()).velocity(), Vector3::zero());
}

TEST_F(SpawnerTest, ResetCarStraightensAndStopsATrailer) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject* trailer = GameObject::Create("Trailer");
  trailer->transform().SetParent(&PlayerCar().transform(), false);
  trailer->transform().setLocalPosition({0, 0.8f, -5});
  trailer->transform().setLocalRotation(Quaternion::Euler(0, 25, 0));
  trailer->AddComponent<BoxCollider>()->setSize({1.6f, 1, 3});
  trailer->AddComponent<Rigidbody>()->setMass(300);
  trailer->AddComponent<Trailer>();
  Run(0.2f);
  // Gives the trailer a speed just before the reset, so that the zero afterwards is the work of
  // ResetCar.
  trailer->GetComponent<Rigidbody>()->setVelocity({0, 0, 3});
  Spawner().ResetCar();
  EXPECT_EQ(trailer->transform().localRotation(), Quaternion::identity());
  EXPECT_EQ(trailer->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
}

TEST_F(SpawnerTest, ResetCarWithoutAChaseCameraDoesNothing) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject::Destroy(&Obj("ChaseCamera"));
  // Destroyed objects go at the end of a frame, so a frame has to pass before the scene is really
  // without its camera.
  Frame();
  Vector3 before = PlayerCar().transform().position();
  Spawner().ResetCar();
  EXPECT_TRUE(Near(PlayerCar().transform().position(), before));
}

// switchVehicle takes a car where it stands: the speed is handed over, the position is not. The
// old car is switched off but not destroyed.
TEST_F(SpawnerTest, SwitchingKeepsTheSpeedButNotThePlace) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject& red = PlayerCar();
  Body(red).setVelocity({0, 0, 10});
  CarController& blue = Car("Cars/Blue");
  Vector3 where = blue.transform().position();
  Spawner().switchVehicle(blue);
  EXPECT_EQ(&PlayerCar(), &blue.gameObject());
  EXPECT_TRUE(Near(blue.transform().position(), where));
  EXPECT_TRUE(Near(Body(blue.gameObject()).velocity(), {0, 0, 10}, 1e-3f));
  EXPECT_FALSE(red.activeSelf());
  EXPECT_TRUE(red.GetComponent<CarController>()->canControl) << "the old car keeps its flag while parked";
  EXPECT_TRUE(blue.canControl);
  EXPECT_TRUE(blue.engineRunning);
  EXPECT_EQ(blue.transform().parent(), nullptr);
  EXPECT_EQ(ChaseCamera::instance->target.get(), &blue.gameObject());
  auto* follower = Obj("Follower").GetComponent<TargetFollower>();
  EXPECT_TRUE(follower->enabled());
  Frame();
  EXPECT_TRUE(Near(follower->transform().position(), blue.transform().position() + Vector3{0, 7.5f, 0}, 1e-3f));
  Run(0.5f);
  // Half a second at 10 units a second is about 5 units; the limit of 3 leaves room for the car
  // slowing down.
  EXPECT_GT(blue.transform().position().z, where.z + 3) << "it goes on at the old car's speed";
}

TEST_F(SpawnerTest, SpSpawnPlacesAFreshCopyByModeAndMovesTheResetPoint) {
  // One row per mode, with the expected place and reset point for either draw. In MEGA the copy
  // stands at a Mega1 point while the reset point stays on the Flat one; in FREE the draw makes no
  // difference.
  struct Case {
    Mode mode;
    const char* placeA;  // where the copy stands when start point A is drawn
    const char* placeB;
    const char* resetA;
    const char* resetB;
  };
  for (Case c : {Case{Mode::LEVEL, "Flat/StartA", "Flat/StartB", "Flat/StartA", "Flat/StartB"},
                 Case{Mode::MEGA, "Mega1/StartA", "Mega1/StartB", "Flat/StartA", "Flat/StartB"},
                 Case{Mode::FREE, "Free/Spawn", "Free/Spawn", "Free/Spawn", "Free/Spawn"}}) {
    SCOPED_TRACE(c.placeA);
    Load(c.mode, 1);
    Frame();
    PlayerCar().SetActive(false);  // no player's car in the scene: the points decide
    Spawner().SpSpawn();
    GameObject& fresh = PlayerCar();
    bool drewA = !Active("Flat/StartA");  // the drawn start point is switched off
    // The two must differ, so exactly one of the start points has been switched off.
    EXPECT_NE(drewA, !Active("Flat/StartB"));
    GameObject& place = Obj(drewA ? c.placeA : c.placeB);
    EXPECT_TRUE(Near(fresh.transform().position(), place.transform().position()));
    EXPECT_TRUE(YawOnly(fresh.transform().rotation()));
    EXPECT_EQ(ResetPoint(), &Obj(drewA ? c.resetA : c.resetB));
    if (c.mode == Mode::MEGA) {
      EXPECT_FALSE(place.activeSelf()) << "the MEGA point is switched off too";
    }
    EXPECT_TRUE(fresh.GetComponent<CarController>()->canControl);
    EXPECT_EQ(fresh.transform().parent(), nullptr);
    EXPECT_EQ(ChaseCamera::instance->target.get(), &fresh);
  }
}

TEST_F(SpawnerTest, SpSpawnPutsTheCopyInTheOldCarsPlaceAndRemovesTheOldCar) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject& old = PlayerCar();
  Teleport(old, {20, 0, 40});
  // The pitch of 5 degrees is there to be dropped: the copy may take over the yaw of 70 and
  // nothing else.
  old.transform().setRotation(Quaternion::Euler(5, 70, 0));
  // The plain reference old dangles once the car is destroyed, so after the next frame only this
  // Ref may be asked.
  Ref<GameObject> oldRef = &old;
  Spawner().SpSpawn();
  GameObject& fresh = PlayerCar();
  EXPECT_NE(&fresh, &old);
  EXPECT_TRUE(Near(fresh.transform().position(), {20, 0, 40}));
  EXPECT_NEAR(Yaw(fresh.transform().rotation()), 70, 1e-3f);
  EXPECT_TRUE(YawOnly(fresh.transform().rotation()));
  Frame();
  EXPECT_FALSE(oldRef) << "destroyed at the end of the frame";
  auto* follower = Obj("Follower").GetComponent<TargetFollower>();
  EXPECT_EQ(follower->target.get(), &fresh.transform());
  EXPECT_TRUE(follower->enabled());
  EXPECT_FALSE(Active("Templates"));
  // The copy is made from a template whose parent is inactive. The template's own flag stays on,
  // so later copies start out active as well.
  EXPECT_TRUE(Active("Templates/Red")) << "the template stays as it was";
}

TEST_F(SpawnerTest, ButtonActions) {
  Load(Mode::LEVEL, 1);
  Frame();
  Spawner().PauseGame();
  EXPECT_TRUE(Active("HUD/Pause"));

  // SelectBehavior makes the choice and InitBehavior applies it. The open pause panel serves as a
  // marker: it survives if the scene is not loaded again.
  Spawner().SelectBehavior(7);
  Spawner().InitBehavior();
  Frame();
  EXPECT_EQ(VehicleSettings::behaviorType, 1) << "an unknown behaviour does nothing";
  EXPECT_TRUE(Active("HUD/Pause")) << "and reloads nothing";

  Spawner().SelectBehavior(2);
  Spawner().InitBehavior();
  // The handling changes at once, while the reload is checked after a frame has run.
  EXPECT_EQ(VehicleSettings::behaviorType, 2);
  Frame();
  EXPECT_FALSE(Active("HUD/Pause")) << "the scene was loaded anew";

  Spawner().Quit();
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
