// Damage from hard impacts, breaking apart into loose parts, and repair.
#include "DriveFixture.h"
#include "drive/CarDestruction.h"
#include "drive/DrivingControls.h"

using namespace ca;

namespace {

// Crashes a test car into a wall, or breaks it directly, and follows it through damage, falling
// apart, repair and clean-up of the debris. The two helpers only set the scene: one places the
// wall and the car, the other hangs breakable parts on a car and lists them in its CarDestruction.
// The tests then step the engine and find each flying part by its old name followed by " (loose)".
// The repair hook is static and outlives a test, so teardown clears it.
class Damage : public DriveTest {
 protected:
  // A wall across the road 30 m ahead and a car that drives into it.
  CarController* carFacingWall() {
    auto* wall = GameObject::Create("Wall");
    wall->transform().setLocalPosition({0, 1.5f, 30});
    // Centred on z = 30 and 1 m deep, the wall has its near face at z = 29.5. At 3 m high and
    // centred at 1.5 it stands exactly on the floor, whose top is y = 0.
    wall->AddComponent<BoxCollider>()->setSize({20, 3, 1});
    return MakeCar("Player");
  }
  // Gives the car breakable parts: a bumper and a bonnet with colliders.
  CarDestruction* breakable(CarController& car) {
    auto* d = car.gameObject().AddComponent<CarDestruction>();
    for (const char* name : {"Bumper", "Bonnet"}) {
      auto* part = GameObject::Create(name);
      part->transform().SetParent(&car.transform(), false);
      // The second letter of the name picks the place: the 'u' of Bumper gives z = 2.0, the 'o' of
      // Bonnet gives 1.2. A further part without a 'u' there would land on the bonnet.
      part->transform().setLocalPosition({0, 0.9f, name[1] == 'u' ? 2.0f : 1.2f});
      part->AddComponent<BoxCollider>()->setSize({1.6f, 0.3f, 0.5f});
      d->parts.emplace_back(part);
    }
    return d;
  }
  void TearDown() override {
    // A test may leave a lambda here that refers to its own local variables, so it must not
    // survive into the next test's repair.
    DrivingControls::replaceBrokenCar = nullptr;
    DriveTest::TearDown();
  }
};

TEST_F(Damage, HardImpactsDamageAndSoftOnesDoNot) {
  CarController* car = carFacingWall();
  car->input.throttle = 0.25f;  // creeps into the wall
  Simulate(8);
  EXPECT_EQ(car->damage, 0) << "a bump at walking pace";
  // The run-up is now 44.5 m from the car's origin to the wall face. Clearing the velocity as well
  // keeps the first bump from adding to the second hit.
  car->transform().setLocalPosition({0, 0, -15});
  car->rigid()->setVelocity({0, 0, 0});
  car->input.throttle = 1;
  SimulateUntil(8, [&] { return car->damage > 0; });
  EXPECT_GT(car->damage, 10.0f) << "into the wall at about 60 km/h";
  EXPECT_LE(car->damage, car->maxDamage);
}

TEST_F(Damage, WreckedCarBreaksApartAndTheRepairPutsItBackTogether) {
  CarController* car = carFacingWall();
  // The impact test expects more than 10 from a full-throttle hit, so with a limit of 5 a single
  // crash is enough to break the car.
  car->maxDamage = 5;
  car->canControl = true;
  CarDestruction* d = breakable(*car);
  auto* controls = GameObject::Create("Controls")->AddComponent<DrivingControls>();
  controls->gasButton = GameObject::Create("Gas")->AddComponent<DrivingButton>();
  // The gas stays pressed to the end of the test. The wreck must ignore it, and the repaired car
  // must obey it again without a new press.
  controls->gasButton->Press();
  SimulateUntil(8, [&] { return car->isBroken(); });
  ASSERT_TRUE(car->isBroken());
  // The car keeps its own bumper as a switched-off child while a separate object flies away, so
  // the repair has something to switch back on.
  EXPECT_FALSE(car->transform().Find("Bumper")->gameObject().activeSelf());
  ASSERT_NE(GameObject::Find("Bumper (loose)"), nullptr);
  GameObject* loose = GameObject::Find("Bonnet (loose)");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform().parent(), nullptr) << "a part of its own";
  ASSERT_NE(loose->GetComponent<Rigidbody>(), nullptr);
  float before = loose->transform().position().y;
  Simulate(0.2f);
  EXPECT_GT(loose->transform().position().y, before + 0.3f) << "it flies off";
  // Away from the wall and at a standstill, the wreck would pick up speed if the held gas still
  // reached its wheels.
  car->transform().setLocalPosition({0, 0, -10});
  car->rigid()->setVelocity({0, 0, 0});
  Simulate(2);
  EXPECT_LT(car->speed, 2.0f) << "a broken car does not drive";

  controls->RepairPlayerCar();
  Simulate(0.1f);
  EXPECT_FALSE(car->isBroken());
  EXPECT_EQ(car->damage, 0);
  EXPECT_TRUE(car->transform().Find("Bumper")->gameObject().activeSelf());
  EXPECT_EQ(GameObject::Find("Bumper (loose)"), nullptr);
  // The list of parts must survive the repair, or the car could not shed them a second time.
  EXPECT_EQ(d->parts.size(), 2u);
  Simulate(1.5f);
  EXPECT_GT(car->speed, 15.0f) << "drives again";
}

TEST_F(Damage, BrokenCarIsReplacedWhenTheGameSaysHow) {
  CarController* car = carFacingWall();
  car->canControl = true;
  breakable(*car)->BreakApart();
  CarController* replaced = nullptr;
  // With a handler set, the repair hands the car over to it and does not mend. In the test before,
  // the handler is null and the same call mends in place.
  DrivingControls::replaceBrokenCar = [&](CarController& broken) { replaced = &broken; };
  GameObject::Create("Controls")->AddComponent<DrivingControls>()->RepairPlayerCar();
  EXPECT_EQ(replaced, car);
  EXPECT_TRUE(car->isBroken()) << "replaced, not mended in place";
}

// Loose parts stay for the player to see, then leave: once lain still for the
// rest time, or at the latest after their lifetime.
TEST_F(Damage, LoosePartsSettleAndThenLeaveTheWorld) {
  CarController* car = MakeCar("Player");
  CarDestruction* d = breakable(*car);
  d->BreakApart();
  Simulate(0.1f);
  car->transform().setLocalPosition({30, 0.5f, 0});  // the wreck away from its parts
  // The reference turns false once the object is destroyed, so it can be tested after the part has
  // left. A plain pointer would dangle.
  Ref<GameObject> bumper(GameObject::Find("Bumper (loose)"));
  ASSERT_TRUE(bumper);
  Simulate(2);
  EXPECT_TRUE(bumper) << "the first seconds show the parts";
  auto asleep = [&] { return bumper && bumper->GetComponent<Rigidbody>()->IsSleeping(); };
  SimulateUntil(10, asleep);
  ASSERT_TRUE(asleep()) << "it comes to rest and sleeps";
  // The two waits bracket the rest time: the part is still there half a second before it is up and
  // gone half a second after.
  Simulate(d->debrisRestSeconds - 0.5f);
  EXPECT_TRUE(bumper);
  Simulate(1);
  EXPECT_FALSE(bumper) << "gone after lying still for the rest time";
  EXPECT_FALSE(GameObject::Find("Bonnet (loose)"));
}

TEST_F(Damage, ALoosePartThatNeverRestsLeavesAtTheEndOfItsLifetime) {
  CarController* car = MakeCar("Player");
  CarDestruction* d = breakable(*car);
  // A rest time far beyond the test leaves the lifetime as the only reason to go. Both values are
  // set before the break.
  d->debrisRestSeconds = 1000;
  d->debrisLifetime = 3;
  d->BreakApart();
  Ref<GameObject> bumper(GameObject::Find("Bumper (loose)"));
  // This is 145 steps, or 2.9 s, and the next wait adds 10 more to reach 3.1 s, so the 3 s
  // lifetime ends between the two checks.
  Simulate(2.9f);
  EXPECT_TRUE(bumper);
  Simulate(0.2f);
  EXPECT_FALSE(bumper);
  EXPECT_FALSE(GameObject::Find("Bonnet (loose)"));
  EXPECT_TRUE(d->isBroken()) << "the car itself stays broken";
}

}  // namespace
