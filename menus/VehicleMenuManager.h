#pragma once
#include <vector>

#include "core/PlayerCar.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuManager.h"

namespace ca {

// The garage panel: steps through the player's cars (the shown car drives
// off towards `target` and the next one rolls in with its own animation),
// shows the selected car's prices and stat bars, and buys (gold) or upgrades
// (cash) it once the navigator's confirmation popup is confirmed.
class VehicleMenuManager : public Behaviour {
  CA_COMPONENT(VehicleMenuManager)
 public:
  static constexpr int minCars = 1;
  static constexpr int maxCars = 5;
  static constexpr float MAX_SPEED = 220, MAX_ACC = 50, MAX_CTRL = 100, MAX_N2O = 100;
  static constexpr float BrowseLockSeconds = 1.5f;
  static constexpr float ArrivalDistance = 2;
  static constexpr Vector3 ParkingPosition{-24.36f, 1.51f, 13.45f};

  std::vector<Ref<GameObject>> GarageCars;  // car number n is element n - 1
  Ref<MainMenuManager> menuManger;
  Ref<GameObject> carLock;  // shown while the selected car is locked
  Ref<Transform> target;    // where a car drives off to
  float speed = 10;         // units per second of the car driving off
  Ref<GameObject> BuyButton, UpgradeButton, FullyUpgradedButton;
  Ref<Text> BuyPrice, UpgradePrice;
  // Element 1 of each shows the current value, every other element the value after one more upgrade.
  std::vector<Ref<Image>> SpeedBars, AccBars, CtrlBars, N2oBars;

  int currentCar = 1;
  int previousCar = 1;
  bool move = false;
  bool isMoveAble = true;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void loadPreviousCar() { browse(-1); }
  void loadNextCar() { browse(+1); }
  void makeMoveAble() { isMoveAble = true; }
  void refreshContent();
  void Unlock();
  void upgrade();
  void ShowRewardedAdd();

  // One upgrade step of a stat, in single precision: +10 per cent.
  static float Upgraded(float stat) { return stat + stat * 10 / 100; }
  // The selected car of the record, or nothing (logged) when the record has no such car.
  PlayerCar* selectedCar() const;

 private:
  int openedWith_ = 0;  // the selection when the garage opened
  void browse(int step);
  GameObject* carObject(int number) const;
  // The car on the turntable for the record's selection; one beyond the garage is its nearest end, as the race places it.
  static int shownCar(const PlayerDataSerializeable& p);
  void showCar(int number);
  void park(int number);
  void driveOff(float deltaTime);
};

}  // namespace ca
