// Brake lights, the start smoke, the zoom camera, the two-second follower
// and the guide arrow, on the real engine.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MConstants.h"
#include "drive/DriveFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "race/CheckPointController.h"
#include "vehicles/FieldOfViewWithTime.h"
#include "vehicles/FollowTargetCustom.h"
#include "vehicles/Helper.h"
#include "vehicles/LightsController.h"
#include "vehicles/SmokeIntanition.h"

using namespace ca;

namespace {

// Runs the small car and race add-ons on a live engine and reads what a player would notice:
// active lights, emitting smoke, sound volume, field of view, position and heading. The brake
// light and smoke tests drive a car through the DriveTest fixture, while the zoom, follower and
// arrow tests own an Engine and step it by 0.02 seconds. Components that act on being switched on
// are added to an inactive object, filled in, and only then activated.
GameObject* Child(GameObject& parent, const char* name) {
  GameObject* o = GameObject::Create(name);
  o->transform().SetParent(&parent.transform(), false);
  return o;
}

// The controller sits on a child of the car here and on the car itself in the next test; it has to
// find the car from both places.
TEST_F(DriveTest, BrakeLightsFollowTheBrakeAndOnlyANoughtPutsThemOut) {
  CarController* car = MakeCar("Car");
  GameObject* lights = Child(car->gameObject(), "Lights");
  GameObject* left = Child(*lights, "Left");
  GameObject* right = Child(*lights, "Right");
  auto* controller = lights->AddComponent<LightsController>();
  controller->Lights = {left, right};
  Simulate(0.1f);
  EXPECT_FALSE(left->activeSelf()) << "off at the start";
  car->input.throttle = 1;
  SimulateUntil(5, [&] { return car->speed > 40; });
  EXPECT_FALSE(right->activeSelf());
  // A whole new CarInput also drops the throttle set above; writing only the brake would leave
  // both pedals down.
  car->input = CarInput{.brake = 1};
  Simulate(0.1f);
  EXPECT_TRUE(controller->isOn());
  EXPECT_TRUE(left->activeSelf() && right->activeSelf());
  // The value is small but not zero, so a threshold above 0.02 in the controller would fail here.
  car->input = CarInput{.brake = 0.02f};
  Simulate(0.1f);
  EXPECT_TRUE(left->activeSelf()) << "a light touch of the brake still shows";
  car->input = CarInput{.throttle = 0.5f};
  Simulate(0.1f);
  EXPECT_FALSE(left->activeSelf() || right->activeSelf());
  EXPECT_FALSE(controller->isOn());
}

// Held at a standstill the brake pedal drives the car backwards: the brake
// itself is then off, yet the lights show until the pedal is let go.
TEST_F(DriveTest, BrakeLightsShowWhileTheCarBacksUp) {
  CarController* car = MakeCar("Car");
  GameObject* light = Child(car->gameObject(), "Light");
  auto* controller = car->gameObject().AddComponent<LightsController>();
  controller->Lights = {light};
  Simulate(0.5f);
  car->input = CarInput{.brake = 1};
  SimulateUntil(5, [&] { return car->forwardSpeed() < -10; });
  ASSERT_LT(car->forwardSpeed(), -10) << "the pedal backs the car up";
  // This is why the lights have to follow the pedal in car->input and not brakeInput, which reads
  // 0 while the car reverses.
  EXPECT_EQ(car->brakeInput, 0) << "backing up is not braking";
  EXPECT_TRUE(light->activeSelf());
  car->input = CarInput{.brake = 0.3f};
  Simulate(0.1f);
  EXPECT_TRUE(light->activeSelf()) << "still backing up, more gently";
  car->input = CarInput{};
  car->input.steer = 0.01f;  // a parked car holds its handbrake: this one rolls on, pedals up
  Simulate(0.1f);
  EXPECT_LT(car->forwardSpeed(), -1) << "still rolling back";
  EXPECT_FALSE(light->activeSelf()) << "rolling back with the pedals up";
}

// Sets up a car with an inactive smoke object to copy for each wheel and a silent skid source. The
// first burst starts at the end of SetUp, so the times in the tests count from there.
class StartSmoke : public DriveTest {
 protected:
  SmokeIntanition* smoke = nullptr;
  AudioSource* sound = nullptr;
  CarController* car = nullptr;

  void SetUp() override {
    DriveTest::SetUp();
    car = MakeCar("Car");
    GameObject& root = car->gameObject();
    GameObject* puff = Child(root, "Puff");
    puff->SetActive(false);
    puff->AddComponent<ParticleSystem>()->playOnAwake = false;
    GameObject* skid = Child(root, "Skid");
    sound = skid->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    // The car is off while the component is added, so it first wakes with its wheels, smoke and
    // sound already assigned.
    root.SetActive(false);
    smoke = root.AddComponent<SmokeIntanition>();
    for (WheelCollider* w : car->wheels()) smoke->allWheelColliders.push_back(w);
    smoke->wheelSmoke = puff;
    smoke->audioSkidMarks = sound;
    root.SetActive(true);
  }
  // Empty entries count as not emitting, so a lost particle system shows up as a lower number and
  // not as a crash.
  int emitting() const {
    int n = 0;
    for (const auto& p : smoke->wheelParticles()) n += p && p->isEmitting();
    return n;
  }
};

// The volume falls by about 1 a second from the moment of switching on: 0.5 after 0.22 + 0.28 =
// 0.5 seconds, and held at 0 by 1.3 seconds, when the smoke has also stopped.
TEST_F(StartSmoke, EveryWheelSmokesForAMomentEachTimeItIsSwitchedOnAndTheSkidSoundFades) {
  // Stops the test on a wrong count, because the loop below indexes four entries. They stand in
  // the order in which SetUp added the wheels.
  ASSERT_EQ(smoke->wheelParticles().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    ParticleSystem* p = smoke->wheelParticles()[i].get();
    EXPECT_EQ(p->transform().parent(), &car->wheels()[i]->transform()) << "on its own wheel";
    EXPECT_EQ(p->transform().localPosition(), Vector3::zero());
  }
  EXPECT_EQ(emitting(), 4);
  EXPECT_EQ(sound->playCount(), 0u) << "the sound comes a moment later";
  EXPECT_FLOAT_EQ(sound->volume, 1);
  Simulate(0.22f);
  EXPECT_EQ(sound->playCount(), 1u);
  Simulate(0.28f);
  EXPECT_EQ(emitting(), 4);
  EXPECT_NEAR(sound->volume, 0.5f, 0.03f);
  Simulate(0.8f);
  EXPECT_EQ(emitting(), 0) << "the smoke stops after 1.2 seconds";
  EXPECT_FLOAT_EQ(sound->volume, 0);
  // Off and on again: the burst and the sound repeat in full.
  smoke->setEnabled(false);
  smoke->setEnabled(true);
  EXPECT_EQ(emitting(), 4);
  EXPECT_FLOAT_EQ(sound->volume, 1);
  Simulate(0.22f);
  EXPECT_EQ(sound->playCount(), 2u) << "the sound starts again";
  // The source had no clip until now, and playCount counted its starts all the same. With a clip
  // it reports playing without another start, so the call below has something to stop.
  sound->clip = AssetLoader<AudioClip>::Load("Skid");
  ASSERT_TRUE(sound->isPlaying());
  smoke->disaleSkidSound();
  EXPECT_FALSE(sound->isPlaying());
}

// The first burst would end at 1.2 seconds and the second, begun at 1.0, ends at 2.2. The checks
// fall at 1.6 and 2.3, so an end left over from the first burst would show at the earlier one.
TEST_F(StartSmoke, ASecondBurstSoonAfterTheFirstLastsItsFullTime) {
  Simulate(1.0f);
  smoke->setEnabled(false);
  smoke->setEnabled(true);
  Simulate(0.6f);  // the first burst's end has passed
  EXPECT_EQ(emitting(), 4);
  Simulate(0.7f);
  EXPECT_EQ(emitting(), 0);
}

TEST(ZoomCamera, NarrowsByEightyDegreesASecondToTwentyAndStartsOverWhenSwitchedOnAgain) {
  Engine engine;
  GameObject* o = GameObject::Create("RampCamera");
  auto* camera = o->AddComponent<Camera>();
  o->SetActive(false);
  auto* zoom = o->AddComponent<FieldOfViewWithTime>();
  // Both fields are set while the object is off, since switching it on applies the start angle at
  // once, before a frame has run.
  zoom->camera = camera;
  zoom->StartFielOfView = 70;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70);
  struct Step {
    int steps;  // of 0.02 s
    float fieldOfView;
  };
  // One step takes off 80 * 0.02 = 1.6 degrees, so ten take off 16: 70, 54, 38, 22. The last ten
  // would reach 6 but stop at 20.
  for (Step s : {Step{10, 54}, Step{10, 38}, Step{10, 22}, Step{10, 20}}) {
    for (int i = 0; i < s.steps; ++i) engine.runFrame(0.02f);
    EXPECT_NEAR(camera->fieldOfView, s.fieldOfView, 1e-3f);
    EXPECT_NEAR(zoom->currentFieldOfView(), s.fieldOfView, 1e-3f);
  }
  zoom->setEnabled(false);
  zoom->setEnabled(true);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70);
}

// The jumps come at 2 and 4 seconds, and the checks at 1.9, 2.1, 3.8 and 4.1 lie on either side of
// them. A jump lands 7.5 above the target, so a target at height 1 gives 8.5.
TEST(Follower, JumpsAboveItsTargetEveryTwoSecondsAndLeavesItsRotation) {
  Engine engine;
  GameObject* target = GameObject::Create("Target");
  GameObject* follower = GameObject::Create("Follower");
  follower->transform().setLocalRotation(Quaternion::Euler(0, 30, 0));
  auto* follow = follower->AddComponent<FollowTargetCustom>();
  follow->target = &target->transform();
  auto run = [&](float seconds) {
    // Rounds because the float quotient can land just under a whole number, and cutting it off
    // would lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) engine.runFrame(0.02f);
  };
  target->transform().setLocalPosition({10, 0, 0});
  run(1.9f);
  EXPECT_EQ(follower->transform().position(), Vector3::zero()) << "nothing before two seconds";
  run(0.2f);
  EXPECT_EQ(follower->transform().position(), (Vector3{10, 7.5f, 0}));
  target->transform().setLocalPosition({20, 1, 0});
  run(1.7f);
  EXPECT_EQ(follower->transform().position(), (Vector3{10, 7.5f, 0})) << "it waits for the next jump";
  run(0.3f);
  EXPECT_EQ(follower->transform().position(), (Vector3{20, 8.5f, 0}));
  EXPECT_NEAR(follower->transform().eulerAngles().y, 30, 1e-3f);
}

// Places an arrow at the origin, two units up, with one checkpoint 40 ahead and another to the
// right of that. The mesh hangs on a child, so the tests can tell a hidden drawing from an arrow
// that is switched off.
class GuideArrow : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* arrow = nullptr;
  MeshRenderer* drawing = nullptr;
  CheckPointController* checkpoints = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;

  void SetUp() override {
    MConstants::isGameOver = false;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    checkpoints = GameObject::Create("RaceManager")->AddComponent<CheckPointController>();
    first = GameObject::Create("CP01");
    first->transform().setLocalPosition({0, 0, 40});
    second = GameObject::Create("CP02");
    second->transform().setLocalPosition({40, 0, 40});
    checkpoints->targetCheckPoint = first;
    arrow = GameObject::Create("Arrow");
    arrow->transform().setLocalPosition({0, 2, 0});
    // Starts tilted, so the arrow has pitch and roll to lose.
    arrow->transform().setLocalRotation(Quaternion::Euler(20, 0, 10));
    GameObject* model = GameObject::Create("Model");
    model->transform().SetParent(&arrow->transform(), false);
    model->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Cube");
    drawing = model->AddComponent<MeshRenderer>();
    arrow->AddComponent<Helper>()->DistanceToHide = 10;
  }
  // These are statics and outlive the fixture; left as they are, they would leak into whichever
  // test runs next.
  void TearDown() override {
    MConstants::isGameOver = false;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::MEGA;
  }
  // Degrees from +z towards +x: 0 looks along z and 90 along x. Height is ignored, so the arrow
  // standing 2 above the checkpoints does not matter.
  float heading() const {
    Vector3 f = arrow->transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
  }
};

TEST_F(GuideArrow, PointsAtTheNextCheckpointAsTheChainAdvances) {
  engine.runFrame(0.02f);
  EXPECT_NEAR(heading(), 0, 0.5f);
  checkpoints->targetCheckPoint = second;
  // From here the second checkpoint lies straight along +x, 40 away and so well outside the hiding
  // distance.
  arrow->transform().setLocalPosition({0, 2, 40});
  engine.runFrame(0.02f);
  EXPECT_NEAR(heading(), 90, 0.5f);
  // Without a target it only straightens up.
  checkpoints->targetCheckPoint = nullptr;
  arrow->transform().setLocalRotation(Quaternion::Euler(15, 45, 5));
  engine.runFrame(0.02f);
  EXPECT_NEAR(heading(), 45, 0.5f);
  EXPECT_NEAR(arrow->transform().up().y, 1, 1e-4f) << "no pitch or roll";
  EXPECT_TRUE(drawing->enabled());
}

TEST_F(GuideArrow, OnceNearATargetItStaysUnseenButKeepsTurning) {
  // About 5.4 from the first checkpoint, inside the DistanceToHide of 10.
  arrow->transform().setLocalPosition({0, 2, 35});
  engine.runFrame(0.02f);
  EXPECT_FALSE(drawing->enabled());
  // The new target is about 40 away, yet the drawing stays off: hiding is not undone by distance.
  // The heading becomes atan2(40, 5), about 83 degrees.
  checkpoints->targetCheckPoint = second;
  engine.runFrame(0.02f);
  EXPECT_FALSE(drawing->enabled());
  EXPECT_GT(heading(), 80) << "it turns for the next checkpoint all the same";
}

// Here the whole arrow object is switched off, not just its drawing as when it comes near a
// target.
TEST_F(GuideArrow, GoesAwayInFreeDrivingAndWhenTheRunIsOver) {
  MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
  engine.runFrame(0.02f);
  EXPECT_FALSE(arrow->activeSelf());
  // Switched on by hand, to show that a frame in level mode leaves it on and that the game-over
  // flag alone then puts it away.
  arrow->SetActive(true);
  MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
  engine.runFrame(0.02f);
  EXPECT_TRUE(arrow->activeSelf());
  MConstants::isGameOver = true;
  engine.runFrame(0.02f);
  EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
