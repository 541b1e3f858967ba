/*
 * Gathers the player's keys, gamepad axes and on-screen controls into one CarInput. A keyboard and
 * gamepad driver is registered at program start; a DrivingControls takes its place in Awake and
 * gives it back in OnDestroy. Drive, and PlayerInput when an instance exists, end in read(), which
 * lays the on-screen controls over a base input. Update shows or hides the touch controls as the
 * last used device or the driver changes, and the repair works from a freshly built car list.
 */
#include "drive/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "drive/CarController.h"
#include "drive/VehicleSettings.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(DrivingControls)

void DrivingControls::DeclareSchema(SchemaBuilder<DrivingControls>& s) {
  s.field("gasButton", &DrivingControls::gasButton)
      .field("brakeButton", &DrivingControls::brakeButton)
      .field("leftButton", &DrivingControls::leftButton)
      .field("rightButton", &DrivingControls::rightButton)
      .field("handbrakeButton", &DrivingControls::handbrakeButton)
      .field("boostButton", &DrivingControls::boostButton)
      .field("gearButton", &DrivingControls::gearButton)
      .field("steeringWheel", &DrivingControls::steeringWheel)
      .field("tiltSensitivity", &DrivingControls::tiltSensitivity)
      .op("HideControls", &DrivingControls::HideControls)
      .op("ShowControls", &DrivingControls::ShowControls)
      .op("RefreshCarList", &DrivingControls::RefreshCarList)
      .op("RepairPlayerCar", &DrivingControls::RepairPlayerCar)
      .op("RepairButton", &DrivingControls::RepairButton);
}

namespace {

// Without on-screen controls in the scene, the keyboard and gamepad drive the player's car.
struct KeyboardAndGamepadDriver final : Driver {
  CarInput Drive(CarController&) override { return DrivingControls::KeyboardAndGamepad(); }
};
KeyboardAndGamepadDriver keyboardAndGamepad;
// Runs during static initialisation. Driver's pointer is constant-initialised to null before any
// such code runs, so this registration is not overwritten afterwards.
[[maybe_unused]] const bool registered = (Driver::SetPlayerControls(&keyboardAndGamepad), true);

}  // namespace

void DrivingControls::Awake() {
  instance.claim(*this);
  Driver::SetPlayerControls(this);
}

void DrivingControls::OnDestroy() {
  // If other controls have registered themselves since, theirs stay in place.
  if (Driver::PlayerControls() == this) Driver::SetPlayerControls(&keyboardAndGamepad);
}

namespace {
template <class T>
void Show(const Ref<T>& control, bool on) {
  if (control) control->gameObject().SetActive(on);
}
}  // namespace

void DrivingControls::HideControls() {
  shown_ = false;
  for (auto* b : {&gasButton, &brakeButton, &leftButton, &rightButton, &handbrakeButton, &boostButton, &gearButton})
    Show(*b, false);
  Show(steeringWheel, false);
}

void DrivingControls::ShowControls() {
  shown_ = true;
  showTouchControls(fingersDrive());
  for (auto* b : {&handbrakeButton, &boostButton, &gearButton}) Show(*b, false);
}

void DrivingControls::showTouchControls(bool on) {
  touchShown_ = on;
  for (auto* b : {&gasButton, &brakeButton, &leftButton, &rightButton}) Show(*b, on);
  Show(steeringWheel, on);
}

bool DrivingControls::fingersDrive() {
  // The screen counts as the device until anything is pressed, so the
  // autopilot's run would otherwise show pedals nobody uses.
  return Input::lastDevice() == InputDevice::Touch && Driver::ForPlayer() == Driver::PlayerControls();
}

void DrivingControls::Update() {
  // The pedals, arrows and wheel are for fingers: they go while the player
  // drives with the keyboard or a controller, or a stand-in drives for them,
  // and come back at a touch.
  bool touch = fingersDrive();
  // Acts only on a change, so the buttons are not switched every frame; after HideControls nothing
  // comes back until ShowControls.
  if (shown_ && touch != touchShown_) showTouchControls(touch);
}

void DrivingControls::RefreshCarList() {
  cars.clear();
  for (CarController* car : GameObject::FindObjectsOfType<CarController>()) cars.emplace_back(car);
}

void DrivingControls::RepairPlayerCar() {
  RefreshCarList();
  // Looping over `cars` itself would break when RefreshCarList clears it in the middle of the
  // loop.
  std::vector<Ref<CarController>> list = cars;  // a replacement refreshes the list
  for (const Ref<CarController>& ref : list) {
    CarController* car = ref.get();
    if (!car || !car->canControl) continue;
    if (car->isBroken() && replaceBrokenCar)
      replaceBrokenCar(*car);
    else
      car->Repair();
  }
}

void DrivingControls::RepairButton() {
  if (!showRewardedVideo) return;
  // The reward can come long after the tap, when these controls may be gone, so the callback holds
  // a Ref and checks it.
  Ref<DrivingControls> self(this);
  showRewardedVideo([self] {
    if (self) self->RepairPlayerCar();
  });
}

CarInput DrivingControls::KeyboardAndGamepad() {
  CarInput in;
  float vertical = Input::GetAxis("Vertical");
  // One axis splits into two pedals: -0.4 gives throttle 0 and brake 0.4.
  in.throttle = std::max(vertical, 0.0f);
  in.brake = std::max(-vertical, 0.0f);
  in.steer = Input::GetAxis("Horizontal");
  in.handbrake = Input::GetKey(KeyCode::Space) ? 1.0f : std::clamp(Input::GetAxis("Handbrake"), 0.0f, 1.0f);
  in.boost = Input::GetKey(KeyCode::LeftShift) || Input::GetAxis("Boost") > 0.5f;
  return in;
}

CarInput DrivingControls::PlayerInput() { return PlayerInput(KeyboardAndGamepad()); }

CarInput DrivingControls::PlayerInput(const CarInput& base) {
  if (DrivingControls* controls = instance.get()) return controls->read(base);
  return base;
}

CarInput DrivingControls::Drive(CarController&) { return read(KeyboardAndGamepad()); }

CarInput DrivingControls::read(const CarInput& base) const {
  // Switched off, even the base input is dropped, keyboard included.
  if (!isActiveAndEnabled()) return {};
  CarInput in = base;
  auto held = [](const Ref<DrivingButton>& b) { return b && b->isActiveAndEnabled() ? b->input : 0.0f; };
  // The stronger source wins rather than the sum: 0.3 from the axis and 0.8 from the button give
  // 0.8.
  in.throttle = std::max(in.throttle, held(gasButton));
  in.brake = std::max(in.brake, held(brakeButton));
  in.handbrake = std::max(in.handbrake, held(handbrakeButton));
  in.boost = in.boost || held(boostButton) > 0;
  // On-screen steering counts only while the base does not steer at all. Tilt comes before the
  // wheel, and the wheel before the arrows, where both fully held cancel out: 1 - 1 = 0. With a
  // tiltSensitivity of 2, a tilt of 0.3 steers 0.6, and anything from 0.5 up steers fully.
  if (in.steer == 0) {
    if (VehicleSettings::useTilt)
      in.steer = std::clamp(Input::GetAxis("Tilt") * tiltSensitivity, -1.0f, 1.0f);
    else if (VehicleSettings::useSteeringWheel)
      in.steer = steeringWheel && steeringWheel->isActiveAndEnabled() ? steeringWheel->input() : 0.0f;
    else
      in.steer = held(rightButton) - held(leftButton);
  }
  return in;
}

}  // namespace ca
