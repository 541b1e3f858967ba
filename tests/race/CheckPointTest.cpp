// The checkpoint chain, driven by the real car: only the next checkpoint is
// live, passing it moves the guide target and the reset point on and paints
// the following one green; the finish completes the level.
#include "drive/ChaseCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "race/CheckPoint.h"
#include "race/CheckPointController.h"
#include "race/CreateCheckPoint.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

class CheckPointTest : public RaceWorld {
 protected:
  // Live is about the trigger collider, not the object: a checkpoint waiting its turn is active in
  // the scene while its trigger is off.
  static bool Live(const std::string& path) { return CheckPoint::TriggerOf(Obj(path))->enabled(); }
  static bool Green(const std::string& path) {
    return Obj(path).GetComponent<MeshRenderer>()->material == LevelsManager::instance->greenCheckPointMaterial;
  }
  static CheckPointController& Controller() { return *CheckPointController::instance; }
  static GameObject* Guide() { return Controller().targetCheckPoint.get(); }
  static GameObject* ResetPoint() { return Controller().resetPoint.get(); }
  // This is a running total of pick sounds since the level was loaded, so tests compare it with
  // the number of checkpoints passed so far.
  static uint32_t Picks() { return Obj("Checkpoints").GetComponent<AudioSource>()->playCount(); }
};

// At each pass three things must move together: the next trigger comes on and its checkpoint turns
// green, the guide goes to the next checkpoint's Target, and the reset point goes to the Target of
// the one just passed. After CP1, for example, the guide is at CP2 and the reset point at CP1.
TEST_F(CheckPointTest, DrivingThroughTheChainMovesEverythingOnToTheFinish) {
  Load(Mode::LEVEL, 1);
  Frame();
  EXPECT_TRUE(Live("Flat/CP1"));
  EXPECT_FALSE(Live("Flat/CP2"));
  EXPECT_FALSE(Live("Flat/Finish"));
  EXPECT_EQ(Guide(), &Obj("Flat/CP1/Target"));
  EXPECT_TRUE(Green("Flat/CP1"));
  EXPECT_FALSE(Green("Flat/CP2"));

  // Straight down the course, whichever start point was drawn.
  PlayerCar().transform().SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
  // The key stays down for the rest of the test, so the car drives on through CP2 and the finish
  // without further input.
  Input::SetKey(KeyCode::UpArrow, true);
  // RunUntil returns the seconds it ran; reaching the limit of 15 means the condition never came
  // true.
  ASSERT_LT(RunUntil(15, [] { return !Active("Flat/CP1"); }), 15);
  EXPECT_TRUE(Live("Flat/CP2"));
  EXPECT_TRUE(Green("Flat/CP2"));
  // The paint reaches the renderer on the child object as well as the checkpoint's own.
  EXPECT_TRUE(Green("Flat/CP2/Inner"));
  EXPECT_EQ(Guide(), &Obj("Flat/CP2/Target"));
  EXPECT_EQ(ResetPoint(), &Obj("Flat/CP1/Target"));
  EXPECT_EQ(Picks(), 1u);

  ASSERT_LT(RunUntil(15, [] { return !Active("Flat/CP2"); }), 15);
  EXPECT_TRUE(Live("Flat/Finish"));
  EXPECT_TRUE(Green("Flat/Finish"));
  EXPECT_EQ(Guide(), &Obj("Flat/Finish/Target"));
  EXPECT_EQ(ResetPoint(), &Obj("Flat/CP2/Target"));
  EXPECT_EQ(Picks(), 2u);

  EXPECT_FALSE(Active("Flat/Fireworks"));
  ASSERT_LT(RunUntil(15, [] { return MConstants::isGameOver; }), 15);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_TRUE(Active("Flat/Fireworks"));
  EXPECT_FALSE(Active("Flat/Finish"));
  EXPECT_FALSE(ChaseCamera::instance->camera->enabled()) << "the finish switches the chase camera off";
  EXPECT_EQ(Picks(), 2u) << "the finish plays no pick sound";
  EXPECT_EQ(ResetPoint(), &Obj("Flat/Finish/Target"));
  // Two more seconds of play would expose anything that switches the camera on again after the
  // finish.
  Run(2);
  EXPECT_FALSE(ChaseCamera::instance->camera->enabled()) << "and it stays off";
}

// CP2 stands at z = 60 and its trigger is still off, so a car placed inside it changes neither the
// guide nor the sound count.
TEST_F(CheckPointTest, ACheckpointWaitingItsTurnIgnoresTheCar) {
  Load(Mode::LEVEL, 1);
  Frame();
  Teleport(PlayerCar(), {0, 0, 60});  // straight into CP2
  Run(0.2f);
  EXPECT_TRUE(Active("Flat/CP2"));
  EXPECT_EQ(Guide(), &Obj("Flat/CP1/Target"));
  EXPECT_EQ(Picks(), 0u);
}

TEST_F(CheckPointTest, ComputerDrivenCarsPassThroughUnnoticedUpToTheFinish) {
  Load(Mode::LEVEL, 1);
  Frame();
  Teleport(Obj("Opponent"), {0, 0, 30});
  Run(0.5f);
  EXPECT_TRUE(Active("Flat/CP1")) << "a rival does not take the player's checkpoint";
  EXPECT_EQ(Guide(), &Obj("Flat/CP1/Target"));
  EXPECT_EQ(Picks(), 0u);

  // The player opens the chain up to the finish; the rival gets there first.
  for (float z : {30.0f, 60.0f}) {
    // The order matters: passing CP1 at z = 30 switches on CP2 at z = 60, which in turn switches
    // on the finish. The 0.3 s lets the physics notice the car before it is moved again.
    Teleport(PlayerCar(), {0, 0, z});
    Run(0.3f);
  }
  ASSERT_TRUE(Live("Flat/Finish"));
  // The player is parked beside the course, so that the rival alone can touch the finish at z =
  // 90.
  Teleport(PlayerCar(), {20, 0, 0});
  Teleport(Obj("Opponent"), {0, 0, 90});
  Run(0.5f);
  EXPECT_FALSE(MConstants::isGameOver) << "a rival at the finish does not end the player's run";
  EXPECT_TRUE(Active("Flat/Finish"));
  // With the rival out of the way, the end of the run can come from the player alone.
  Teleport(Obj("Opponent"), {-20, 0, 0});
  Teleport(PlayerCar(), {0, 0, 90});
  Run(0.3f);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
}

// The new checkpoint gets a target but no next one. Passing it must still hide it, play the sound
// and move the reset point, while the guide stays on CP1 because there is nothing to hand it to.
TEST_F(CheckPointTest, ACheckpointWithoutSuccessorStillPassesAndKeepsTheGuide) {
  Load(Mode::LEVEL, 1);
  Frame();
  GameObject* lone = GameObject::Create("Lone");
  lone->transform().setLocalPosition({40, 1, 0});
  lone->AddComponent<SphereCollider>()->setIsTrigger(true);
  auto* point = lone->AddComponent<CheckPoint>();
  point->target = GameObject::Create("LoneTarget");
  // One frame passes with the car still elsewhere, so the new objects have been through a step
  // before it arrives.
  Frame();
  Teleport(PlayerCar(), {40, 0, 0});
  RunUntil(1, [&] { return !lone->activeSelf(); });
  EXPECT_FALSE(lone->activeSelf());
  EXPECT_EQ(Picks(), 1u);
  EXPECT_EQ(ResetPoint(), point->target.get());
  EXPECT_EQ(Guide(), &Obj("Flat/CP1/Target"));
}

// The parent sits at z = 100 and the place at z = 130. The copy must end at 130 in world space, 30
// from its parent; using the place as a local position would put it at 230.
TEST_F(CheckPointTest, CreateCheckPointCopiesTheTemplateToAPlaceUnderTheParent) {
  Load(Mode::LEVEL, 1);
  GameObject& parent = *GameObject::Create("Course");
  parent.transform().setLocalPosition({0, 0, 100});
  GameObject& place = *GameObject::Create("Place");
  place.transform().setLocalPosition({7, 1, 130});
  auto* maker = GameObject::Create("Maker")->AddComponent<CreateCheckPoint>();
  maker->parent = &parent;
  maker->clone = &Obj("Flat/CP2");
  maker->transformPos = &place.transform();
  // The template is turned while the place is not, so the 30 degrees found on the copy can only
  // come from the template.
  Obj("Flat/CP2").transform().setLocalRotation(Quaternion::Euler(0, 30, 0));
  GameObject* copy = maker->createObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &parent.transform());
  EXPECT_LT(Vector3::Distance(copy->transform().position(), {7, 1, 130}), 1e-4f);
  EXPECT_LT(Quaternion::Angle(copy->transform().rotation(), Quaternion::Euler(0, 30, 0)), 0.1f);
  EXPECT_NE(copy->GetComponent<CheckPoint>(), nullptr);
}

}  // namespace
