// The driving controls: which controls show, what input reaches the player's
// car from buttons, keyboard, gamepad, tilt and wheel, and the repair paths.
#include <functional>

#include "DriveFixture.h"
#include "drive/DrivingControls.h"
#include "engine/input/Input.h"

using namespace ca;

namespace {

// Builds a full set of driving controls and checks which of them show and what input they pass on
// to the player's car. The tests press buttons or set keys, axes and touches, let some time pass,
// and read the combined result from PlayerInput() or from a car driven by it. Visibility is
// compared as one string of the active children's names. The hooks, the input and the chosen way
// of steering are static state shared by all tests, so the fixture clears the hooks and the input
// afterwards.
class Controls : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    auto* ui = GameObject::Create("Controls");
    controls = ui->AddComponent<DrivingControls>();
    auto button = [&](const char* name) {
      auto* o = GameObject::Create(name);
      // The order in which the controls become children is the order of the names in shown(), so
      // adding or moving one changes the expected strings.
      o->transform().SetParent(&ui->transform(), false);
      return o->AddComponent<DrivingButton>();
    };
    controls->gasButton = button("Gas");
    controls->brakeButton = button("Brake");
    controls->leftButton = button("Left");
    controls->rightButton = button("Right");
    controls->handbrakeButton = button("Handbrake");
    controls->boostButton = button("Boost");
    controls->gearButton = button("Gear");
    auto* wheel = GameObject::Create("Wheel");
    wheel->transform().SetParent(&ui->transform(), false);
    controls->steeringWheel = wheel->AddComponent<SteeringWheel>();
  }
  void TearDown() override {
    // The hooks may refer to locals of the test that set them, so they must not outlive it.
    DrivingControls::showRewardedVideo = nullptr;
    DrivingControls::replaceBrokenCar = nullptr;
    Input::Reset();
    DriveTest::TearDown();
  }
  std::string shown() {
    // The names of the active children are joined with single spaces: with only Gas and Wheel
    // active the result is "Gas Wheel", with none it is empty.
    std::string out;
    for (Transform* c : controls->transform().children())
      if (c->gameObject().activeSelf()) out += (out.empty() ? "" : " ") + c->gameObject().name;
    return out;
  }
  DrivingControls* controls = nullptr;
};

TEST_F(Controls, HideAndShowExactlyTheirSets) {
  // Hiding first turns off all eight, so the next check also shows that ShowControls leaves
  // Handbrake, Boost and Gear off.
  controls->HideControls();
  EXPECT_EQ(shown(), "");
  controls->ShowControls();
  EXPECT_EQ(shown(), "Gas Brake Left Right Wheel");
  EXPECT_EQ(DrivingControls::instance.get(), controls);
}

TEST_F(Controls, TheTouchControlsShowOnlyWhileTheLastInputWasATouch) {
  struct Step {
    InputDevice used;
    const char* shown;
  };
  controls->ShowControls();
  // Touch comes after both the keyboard and the gamepad, so the controls are seen to return from
  // each without another call to ShowControls.
  for (Step s : {Step{InputDevice::Keyboard, ""}, Step{InputDevice::Touch, "Gas Brake Left Right Wheel"},
                 Step{InputDevice::Gamepad, ""}, Step{InputDevice::Touch, "Gas Brake Left Right Wheel"}}) {
    Input::SetLastDevice(s.used);
    // The controls notice the change of device as time passes, not inside SetLastDevice.
    Simulate(0.05f);
    EXPECT_EQ(shown(), s.shown) << "after input from device " << static_cast<int>(s.used);
  }
  // Shown again while the keyboard drives: still none of them.
  Input::SetLastDevice(InputDevice::Keyboard);
  controls->ShowControls();
  EXPECT_EQ(shown(), "");
  // While a stand-in (the autopilot) drives, nobody's fingers need them; they come back when it stops.
  struct StandIn final : Driver {
    CarInput Drive(CarController&) override { return {}; }
  } standIn;
  Input::SetLastDevice(InputDevice::Touch);
  Driver::SetStandIn(&standIn);
  controls->ShowControls();
  EXPECT_EQ(shown(), "");
  Driver::ClearStandIn(&standIn);
  Simulate(0.05f);
  EXPECT_EQ(shown(), "Gas Brake Left Right Wheel");
  // Hidden controls stay hidden whatever is touched.
  controls->HideControls();
  Input::SetLastDevice(InputDevice::Touch);
  Simulate(0.05f);
  EXPECT_EQ(shown(), "");
}

TEST_F(Controls, ButtonsRiseWhileHeldAndAreZeroOnceReleased) {
  Simulate(0.1f);
  EXPECT_EQ(controls->leftInput(), 0.0f);
  controls->leftButton->Press();
  Simulate(0.1f);
  EXPECT_GT(controls->leftInput(), 0.3f);
  // After 0.1 s the value must be strictly between 0.3 and 1, which rules out both a plain on-off
  // switch and a very slow rise.
  EXPECT_LT(controls->leftInput(), 1.0f) << "rises over a few frames";
  Simulate(0.5f);
  EXPECT_EQ(controls->leftInput(), 1.0f);
  controls->leftButton->Release();
  // No time is simulated after the release: the value must drop to 0 at once, unlike the rise.
  EXPECT_EQ(controls->leftInput(), 0.0f);
  EXPECT_EQ(controls->rightInput(), 0.0f);
}

// One row of the table below: the control choice, what the player does, and the input the car
// should get. Fields not named in expected are zero or false, so each row also checks that nothing
// else was touched.
struct InputCase {
  const char* name;
  int controlChoice;
  std::function<void(DrivingControls&)> act;
  CarInput expected;
};

class PlayerInputs : public Controls, public ::testing::WithParamInterface<InputCase> {};

TEST_P(PlayerInputs, ReachTheCar) {
  // The way of steering is set before the action, so the buttons, tilt or wheel are already being
  // read the chosen way.
  VehicleSettings::SetControlChoice(GetParam().controlChoice);
  GetParam().act(*controls);
  Simulate(1);  // buttons reach full input
  CarInput in = DrivingControls::PlayerInput();
  EXPECT_FLOAT_EQ(in.throttle, GetParam().expected.throttle);
  EXPECT_FLOAT_EQ(in.brake, GetParam().expected.brake);
  EXPECT_FLOAT_EQ(in.steer, GetParam().expected.steer);
  EXPECT_FLOAT_EQ(in.handbrake, GetParam().expected.handbrake);
  EXPECT_EQ(in.boost, GetParam().expected.boost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerInputs,
    ::testing::Values(
        InputCase{"Keyboard", 0,
                  [](DrivingControls&) {
                    // Keys give full values: 1 for the throttle, -1 for steering left.
                    Input::SetKey(KeyCode::W, true);
                    Input::SetKey(KeyCode::LeftArrow, true);
                    Input::SetKey(KeyCode::Space, true);
                    Input::SetKey(KeyCode::LeftShift, true);
                  },
                  {.throttle = 1, .steer = -1, .handbrake = 1, .boost = true}},
        InputCase{"Gamepad", 0,
                  [](DrivingControls&) {
                    // One axis serves both pedals: a negative value leaves the throttle at 0 and
                    // becomes a brake of 0.5.
                    Input::SetAxis("Vertical", -0.5f);
                    Input::SetAxis("Horizontal", 0.25f);
                    Input::SetAxis("Handbrake", 0.75f);
                    // The boost is a plain yes or no for the car, although it arrives as an axis.
                    Input::SetAxis("Boost", 1);
                  },
                  {.brake = 0.5f, .steer = 0.25f, .handbrake = 0.75f, .boost = true}},
        InputCase{"Buttons", 0,
                  [](DrivingControls& c) {
                    c.gasButton->Press();
                    c.rightButton->Press();
                  },
                  {.throttle = 1, .steer = 1}},
        InputCase{"TiltIgnoresTheArrowButtons", 1,
                  [](DrivingControls& c) {
                    // The right button would steer to 1, so a result of -0.4 shows that only the
                    // tilt counts.
                    c.rightButton->Press();
                    // The tilt is doubled on its way to the steering: -0.2 becomes -0.4.
                    Input::SetAxis("Tilt", -0.2f);
                  },
                  {.steer = -0.4f}},
        InputCase{"SteeringWheel", 2,
                  [](DrivingControls& c) {
                    // A finger drags the wheel a quarter turn clockwise and holds it.
                    PointerEvent e{0, {0, 100}, {-100, -100, 200, 200}};
                    // The rectangle runs from -100 to 100 both ways, so its centre is (0, 0) and
                    // the finger starts straight above it.
                    c.steeringWheel->OnPointerDown(e);
                    // From the top to the right-hand side is 90 degrees clockwise. Full lock is
                    // 270, so the steering is 90 / 270, about 0.33. There is no release, so the
                    // wheel stays turned.
                    e.position = {100, 0};
                    c.steeringWheel->OnDrag(e);
                  },
                  {.steer = 90.0f / 270.0f}},
        InputCase{"SwitchedOffReadsNothing", 0,
                  [](DrivingControls& c) {
                    Input::SetKey(KeyCode::UpArrow, true);
                    c.gasButton->Press();
                    // Switched off last, with a key and a button still held, so both have to be
                    // ignored.
                    c.setEnabled(false);
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleSettingsTest, ControlChoiceSetsTheTiltAndWheelFlags) {
  struct Case {
    int choice;
    bool tilt, wheel;
  };
  for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
    // Both flags start out opposite to what is expected; for choice 1 that is tilt off and wheel
    // on. A flag that SetControlChoice did not write would fail the check.
    VehicleSettings::useTilt = !c.tilt;
    VehicleSettings::useSteeringWheel = !c.wheel;
    VehicleSettings::SetControlChoice(c.choice);
    EXPECT_EQ(VehicleSettings::useTilt, c.tilt) << c.choice;
    EXPECT_EQ(VehicleSettings::useSteeringWheel, c.wheel) << c.choice;
  }
  // The flags are static, so the button steering is put back for the tests that follow.
  VehicleSettings::SetControlChoice(0);
}

TEST_F(Controls, SwitchedOffControlsHoldThePlayersCar) {
  CarController* car = MakeCar("Player");
  car->canControl = true;
  controls->setEnabled(false);
  // The key stays down for the rest of the test, so switching the controls on again is the only
  // thing that changes between the two halves.
  Input::SetKey(KeyCode::UpArrow, true);
  Simulate(2);
  EXPECT_LT(car->speed, 1.0f);
  controls->setEnabled(true);
  Simulate(2);
  EXPECT_GT(car->speed, 20.0f);
}

TEST_F(Controls, RepairButtonAsksForAVideoAndRepairsOnTheReward) {
  CarController* car = MakeCar("Player");
  car->canControl = true;
  car->damage = 50;
  controls->RepairButton();  // no video service: nothing happens
  EXPECT_EQ(car->damage, 50);
  std::function<void()> reward;
  // The hook keeps the callback instead of playing anything, so the test decides when the reward
  // arrives.
  DrivingControls::showRewardedVideo = [&](std::function<void()> r) { reward = std::move(r); };
  controls->RepairButton();
  // Calling an empty std::function throws, so this must hold before reward() is used.
  ASSERT_TRUE(reward);
  EXPECT_EQ(car->damage, 50) << "not before the reward";
  reward();
  EXPECT_EQ(car->damage, 0);
}

TEST_F(Controls, RefreshCarListFindsEveryCarAndRepairSkipsComputerCars) {
  CarController* player = MakeCar("Player");
  CarController* other = MakeCar("Other", {10, 0, 0});
  // Only this car is marked as the player's; the other keeps what MakeCar gave it, and that is how
  // the repair tells them apart.
  player->canControl = true;
  player->damage = other->damage = 30;
  // Called after both cars exist, since the list holds the cars found at this moment.
  controls->RefreshCarList();
  EXPECT_EQ(controls->cars.size(), 2u);
  controls->RepairPlayerCar();
  EXPECT_EQ(player->damage, 0);
  EXPECT_EQ(other->damage, 30);
}

}  // namespace
