#pragma once
#include <functional>
#include <vector>

#include "drive/Driver.h"
#include "drive/DrivingButton.h"
#include "drive/SteeringWheel.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class CarController;

// The player's controls in a race: on-screen buttons, tilt or the steering
// wheel (as VehicleSettings says), plus keyboard and gamepad. While it is
// switched off the player's car gets no input at all. It also keeps the list
// of cars in the scene and repairs the player's car.
class DrivingControls final : public Behaviour, public Driver {
  CA_COMPONENT(DrivingControls)
 public:
  static inline SceneSingleton<DrivingControls> instance;
  // Shows a rewarded video and runs the reward when it is earned; the ads
  // code sets it. Unset, the repair button does nothing.
  static inline std::function<void(std::function<void()> reward)> showRewardedVideo;
  // Replaces a car the destruction effects broke apart; the vehicle spawner
  // sets it. Unset, such a car is put back together where it is.
  static inline std::function<void(CarController& broken)> replaceBrokenCar;

  Ref<DrivingButton> gasButton, brakeButton, leftButton, rightButton, handbrakeButton, boostButton, gearButton;
  Ref<SteeringWheel> steeringWheel;
  float tiltSensitivity = 2;  // steering per unit of the "Tilt" axis
  std::vector<Ref<CarController>> cars;

  // Gas, brake, left, right, steering wheel, handbrake, boost and gear disappear.
  void HideControls();
  // Gas, brake, left, right and the steering wheel come back while the
  // player's last input was a touch (and whenever it is again); handbrake,
  // boost and gear stay hidden.
  void ShowControls();
  // The car list becomes every car controller in the scene.
  void RefreshCarList();
  // Repairs every listed car the player drives; one broken apart is replaced first.
  void RepairPlayerCar();
  // Asks for a rewarded video with the repair as its reward.
  void RepairButton();
  float leftInput() const { return leftButton ? leftButton->input : 0.0f; }
  float rightInput() const { return rightButton ? rightButton->input : 0.0f; }

  // What the player asks for now: these controls' when they exist (nothing
  // while they are off), otherwise the keyboard's and gamepad's.
  static CarInput PlayerInput();
  // The same over `base` in place of the keyboard and gamepad (a stand-in
  // driver's input): the controls add their buttons, or give nothing while off.
  static CarInput PlayerInput(const CarInput& base);
  CarInput Drive(CarController& car) override;
  // Arrows or WASD, Space handbrake, left Shift boost; a gamepad through the
  // "Horizontal", "Vertical", "Handbrake" and "Boost" axes.
  static CarInput KeyboardAndGamepad();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  CarInput read(const CarInput& base) const;
  void showTouchControls(bool on);
  // Whether the finger controls are for the player now: the last input was a touch and no stand-in drives.
  static bool fingersDrive();

  bool shown_ = false;       // ShowControls was called last, not HideControls
  bool touchShown_ = false;  // the touch controls are shown now
};

}  // namespace ca
