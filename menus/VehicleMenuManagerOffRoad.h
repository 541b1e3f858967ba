#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuManager.h"
#include "menus/OrbitCamera.h"

namespace ca {

// The garage whose cars all stand in the scene at once: browsing turns the
// garage's orbit camera to the next car, and a locked car can be bought
// with gold. No stat bars, no upgrades.
class VehicleMenuManagerOffRoad : public Behaviour {
  CA_COMPONENT(VehicleMenuManagerOffRoad)
 public:
  static constexpr int minCars = 1;
  static constexpr float PreviousLockSeconds = 0.2f, NextLockSeconds = 0.25f;

  Ref<MainMenuManager> menuManger;
  Ref<GameObject> carLock;
  Ref<Text> BuyPrice;
  std::vector<Ref<GameObject>> GarageCars;  // car number n is element n - 1
  Ref<GameObject> BuyButton;
  Ref<OrbitCamera> garageOrbitCamera;  // may be absent

  int currentCar = 1;
  int previousCar = 1;
  int maxCars = 5;  // the number of GarageCars once the garage has opened
  bool isMoveAble = true;

  void OnEnable() override;
  void OnDisable() override;

  void loadPreviousCar() { browse(-1, PreviousLockSeconds); }
  void loadNextCar() { browse(+1, NextLockSeconds); }
  void makeMoveAble() { isMoveAble = true; }
  void refreshContent();
  void Unlock();
  void ShowRewardedAdd();

 private:
  int openedWith_ = 0;  // the selection when the garage opened
  void browse(int step, float lockSeconds);
};

}  // namespace ca
