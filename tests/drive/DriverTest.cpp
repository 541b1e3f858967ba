// A car asks its driver each physics step: the player's controls or a stand-in
// for the player's car, the computer driver on its own object for an AI car.
#include <cmath>

#include "DriveFixture.h"
#include "drive/Driver.h"
#include "engine/object/Behaviour.h"

using namespace ca;

namespace {

// A driver that asks for full throttle, switched on and off by the test.
class PushingDriver : public Behaviour, public Driver {
  CA_COMPONENT(PushingDriver)
 public:
  bool drives = true;
  // Counts the calls, which lets a test tell a driver that was not asked from one whose answer was
  // ignored.
  int asked = 0;
  CarInput Drive(CarController&) override {
    ++asked;
    return CarInput{.throttle = 1};
  }
  // Both switches must be on: the test's own flag and the component's enabled state. Either one
  // alone stops the car from asking.
  bool Drives() const override { return drives && isActiveAndEnabled(); }
};

CA_REGISTER_COMPONENT(PushingDriver)
void PushingDriver::DeclareSchema(SchemaBuilder<PushingDriver>&) {}

class DriverTest : public DriveTest {
 protected:
  void TearDown() override {
    Driver::ClearStandIn(stand);
    DriveTest::TearDown();
  }
  float ForwardSpeed(CarController& car) { return car.forwardSpeed(); }
  PushingDriver* stand = nullptr;
};

TEST_F(DriverTest, AStandInDrivesThePlayersCarWhileItDrivesThenTheControlsAgain) {
  CarController* car = MakeCar("Player");
  car->canControl = true;
  stand = GameObject::Create("Autopilot")->AddComponent<PushingDriver>();
  Driver::SetStandIn(stand);
  Simulate(2);
  EXPECT_GT(stand->asked, 0);
  EXPECT_GT(ForwardSpeed(*car), 10) << "the stand-in's throttle reached the car";

  stand->drives = false;
  // The count is taken after the switch-off, so any later call shows up as a difference.
  int asked = stand->asked;
  Simulate(0.5f);
  EXPECT_EQ(stand->asked, asked) << "a stand-in that does not drive is not asked";

  car->canControl = false;
  stand->drives = true;
  asked = stand->asked;
  Simulate(0.5f);
  EXPECT_EQ(stand->asked, asked) << "a car the player does not control asks no player's driver";
}

TEST_F(DriverTest, AnAiCarAsksTheDriverOnItsOwnObjectAndHoldsWithoutOne) {
  CarController* car = MakeCar("Opponent");
  car->AIController = true;
  stand = GameObject::Create("Autopilot")->AddComponent<PushingDriver>();
  Driver::SetStandIn(stand);
  Simulate(1);
  EXPECT_EQ(stand->asked, 0) << "the player's driver never drives a computer car";
  EXPECT_LT(std::fabs(ForwardSpeed(*car)), 1) << "without a driver of its own it stands on the handbrake";

  // The driver joins a car that has already run for a second, so the car has to notice one that is
  // added late.
  PushingDriver* own = car->gameObject().AddComponent<PushingDriver>();
  Simulate(2);
  EXPECT_GT(own->asked, 0);
  EXPECT_GT(ForwardSpeed(*car), 10);
  // The drives flag stays true here; it is the disabled component that makes Drives() return
  // false.
  own->setEnabled(false);
  int asked = own->asked;
  Simulate(0.5f);
  EXPECT_EQ(own->asked, asked) << "a switched-off driver is not asked";
}

}  // namespace
