#pragma once
#include <vector>

#include "drive/CarController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"
#include "vehicles/TargetFollower.h"

namespace ca {

// Decides which car the player drives and where: places the garage's car at
// a start point of the level, resets it, hands control to another car in the
// scene, swaps to the next car, and replaces a broken car with a fresh copy.
class VehicleSpawner : public Behaviour {
  CA_COMPONENT(VehicleSpawner)
 public:
  static inline SceneSingleton<VehicleSpawner> instance;
  static constexpr float RespawnLockSeconds = 1.0f;
  static constexpr float ResetHeight = 3.0f;
  // How far above and below a start point a spawn looks for the ground.
  static constexpr float GroundSearchAbove = 0.5f;
  static constexpr float GroundSearchBelow = 3.0f;

  std::vector<Ref<CarController>> selectableVehicles;  // cars standing in the scene, in garage order
  std::vector<Ref<CarController>> spVehicles;          // templates for SpSpawn, same order
  Ref<TargetFollower> PlayerFollower;
  Ref<GameObject> PauseMenu;
  int selectedBehaviorIndex = 0;

  int selectedCarIndex = 0;  // into both car arrays
  Ref<GameObject> player;    // the car the player drives now

  void Awake() override;
  void Start() override;

  void Spawn();
  void SpSpawn();
  void ReSpawn();
  void ChangeCarButton();
  void ResetCar();
  void switchVehicle(CarController& car);
  void SelectVehicle(int index) { selectedCarIndex = index; }
  void SelectBehavior(int index) { selectedBehaviorIndex = index; }
  void InitBehavior();
  void RestartScene();
  void Quit();
  void PauseGame();

 private:
  struct Placement {
    Vector3 position;
    Quaternion rotation;
  };
  struct StartPoint {
    int index;
    GameObject* point;
  };
  // A uniformly drawn start point of the current level; throws when there is none.
  static StartPoint drawStartPoint();
  static Placement yawPlacement(const Transform& t);
  // Whether the point stood for the chase camera's place and was replaced by it.
  static bool applyOriginRule(Placement& p);
  static void restOnGround(const CarController& car, Placement& at);
  CarController& selected(const std::vector<Ref<CarController>>& cars, const char* listName) const;
  void placeSelected();
  void replaceWithFreshCopy();
  void resetToStartPoint();
  void endRespawnLock() { isRespawning = false; }
  static void refreshCarList();

  bool isRespawning = false;
};

}  // namespace ca
