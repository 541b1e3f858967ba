/*
 * Puts the player's car into the level and keeps the camera, the follower object and the car list
 * pointed at it. Spawn and ReSpawn move a car that already stands in the scene, while SpSpawn
 * builds a copy from a template and destroys the old car. These paths draw a random start point,
 * reduce it to a heading, and let the chase camera's place stand in for a point at the origin.
 * Failures inside them are thrown as exceptions and end as log lines in Logged. selectedCarIndex
 * picks the car for both lists, so it must be set before a spawn.
 */
#include "vehicles/VehicleSpawner.h"

#include <algorithm>
#include <stdexcept>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "drive/CarLookup.h"
#include "drive/ChaseCamera.h"
#include "drive/DrivingControls.h"
#include "drive/Trailer.h"
#include "drive/VehicleSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "race/CheckPointController.h"
#include "race/LevelsManager.h"

namespace ca {

CA_REGISTER_COMPONENT(VehicleSpawner)

void VehicleSpawner::DeclareSchema(SchemaBuilder<VehicleSpawner>& s) {
  s.field("selectableVehicles", &VehicleSpawner::selectableVehicles)
      .field("spVehicles", &VehicleSpawner::spVehicles)
      .field("PlayerFollower", &VehicleSpawner::PlayerFollower)
      .field("PauseMenu", &VehicleSpawner::PauseMenu)
      .field("selectedBehaviorIndex", &VehicleSpawner::selectedBehaviorIndex)
      .field("selectedCarIndex", &VehicleSpawner::selectedCarIndex)
      .op("Spawn", &VehicleSpawner::Spawn)
      .op("SpSpawn", &VehicleSpawner::SpSpawn)
      .op("ReSpawn", &VehicleSpawner::ReSpawn)
      .op("ChangeCarButton", &VehicleSpawner::ChangeCarButton)
      .op("ResetCar", &VehicleSpawner::ResetCar)
      .op("SelectVehicle", &VehicleSpawner::SelectVehicle)
      .op("SelectBehavior", &VehicleSpawner::SelectBehavior)
      .op("InitBehavior", &VehicleSpawner::InitBehavior)
      .op("RestartScene", &VehicleSpawner::RestartScene)
      .op("Quit", &VehicleSpawner::Quit)
      .op("PauseGame", &VehicleSpawner::PauseGame)
      .op("endRespawnLock", &VehicleSpawner::endRespawnLock);
}

namespace {

// Compares squared length, so the limit is a distance of 0.00001 units from the origin.
bool AtOrigin(Vector3 p) { return p.sqrMagnitude() < 1e-10f; }

std::vector<CarController*> CarsInScene() { return GameObject::FindObjectsOfType<CarController>(); }

// A spawn that cannot be done (the scene lacks a car or a start point) is
// logged as "<what> <why>" and changes nothing more.
template <class F>
void Logged(const char* what, F&& work) {
  // Steps finished before the exception are not undone, so work that can throw belongs ahead of
  // changes to the scene.
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " " + e.what());
  }
}

}  // namespace

VehicleSpawner::StartPoint VehicleSpawner::drawStartPoint() {
  LevelsManager* levels = LevelsManager::instance.get();
  if (!levels) throw std::runtime_error("no level manager in the scene");
  Level* level = levels->currentLevel();
  if (!level) throw std::runtime_error("no entry " + std::to_string(MConstants::CurrentLevelNumber) + " in Levels");
  int count = static_cast<int>(level->LastKnownPosition.size());
  if (count == 0) throw std::runtime_error("level " + level->gameObject().name + " has no start point");
  int index = Random::Range(0, count);
  GameObject* point = level->LastKnownPosition[index].get();
  if (!point) throw std::runtime_error("start point " + std::to_string(index) + " of level " + level->gameObject().name + " is not set");
  // The index goes along with the point because the MEGA mode uses it to pick the point of the
  // same number from another list.
  return {index, point};
}

VehicleSpawner::Placement VehicleSpawner::yawPlacement(const Transform& t) {
  // The heading only: x and z of the rotation dropped.
  Quaternion q = t.rotation();
  // Normalizing restores unit length after the drop: (0.5, 0.5, 0.5, 0.5) becomes (0, 0.707, 0,
  // 0.707), a turn of 90 degrees about the up axis.
  return {t.position(), Quaternion{0, q.y, 0, q.w}.normalized()};
}

bool VehicleSpawner::applyOriginRule(Placement& p) {
  // A start point left at the origin stands for "where the camera is".
  if (!AtOrigin(p.position) || !ChaseCamera::instance) return false;
  p = yawPlacement(ChaseCamera::instance->transform());
  return true;
}

void VehicleSpawner::restOnGround(const CarController& car, Placement& at) {
  // Start points stand a little above the road. Dropped from there, a car
  // would land with a bump and an air-time score; it goes down onto its
  // wheels instead, their springs at full length on the ground below.
  std::vector<WheelCollider*> wheels = car.wheels();
  if (wheels.empty()) return;
  float reach = 0;  // below the car's origin, along its up axis
  // The wheel that reaches lowest decides. A wheel centre 0.2 below the car's origin with 0.2 of
  // suspension and a radius of 0.35 gives a reach of 0.75, so over ground at height 10 the origin
  // goes to 10.75.
  for (const WheelCollider* w : wheels)
    reach = std::max(reach, -car.transform().InverseTransformPoint(w->transform().position()).y + w->suspensionDistance + w->radius);
  RaycastHit ground;
  Vector3 from = at.position + Vector3{0, GroundSearchAbove, 0};
  // The ray starts 0.5 above the point and is 3.5 long, so ground slightly above the point is
  // found too. Trigger volumes are ignored, since a car cannot stand on them.
  if (!Physics::Raycast(from, Vector3{0, -1, 0}, ground, GroundSearchAbove + GroundSearchBelow, Physics::DefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore))
    return;  // nothing below: the car starts where the point stands
  at.position.y = ground.point.y + reach;
}

CarController& VehicleSpawner::selected(const std::vector<Ref<CarController>>& cars, const char* listName) const {
  // SelectVehicle stores its index unchecked, so the range and the null entry are tested here
  // before use.
  if (selectedCarIndex < 0 || selectedCarIndex >= static_cast<int>(cars.size()) || !cars[selectedCarIndex])
    throw std::runtime_error(std::string(listName) + " has no car " + std::to_string(selectedCarIndex));
  return *cars[selectedCarIndex];
}

void VehicleSpawner::Awake() {
  instance.claim(*this);
  // The repair of the driving controls replaces a broken-apart car through us.
  DrivingControls::replaceBrokenCar = [](CarController& broken) {
    // The spawner is looked up at call time instead of captured, so a call made after it is gone
    // falls back to repairing the broken car.
    if (VehicleSpawner* spawner = instance.get())
      spawner->SpSpawn();
    else
      broken.Repair();
  };
}

void VehicleSpawner::Start() {
  // Without a saved record the index keeps its present value and the behavior type is left alone.
  // Both are settled before Spawn, which reads the index.
  if (PlayerDataController* store = PlayerDataController::Instance.get(); store && store->playerData) {
    selectedCarIndex = static_cast<int>(RecordBounds::CarIndex(*store->playerData, selectableVehicles.size()));
    VehicleSettings::behaviorType = store->playerData->isRacingModeOn ? 1 : 3;
  }
  Spawn();
}

void VehicleSpawner::Spawn() {
  Logged("Spawn", [this] { placeSelected(); });
}

void VehicleSpawner::placeSelected() {
  std::vector<CarController*> cars = CarsInScene();
  Placement at = yawPlacement(drawStartPoint().point->transform());
  bool atCamera = applyOriginRule(at);
  // This is the last lookup that throws here; up to this point no car has been changed, so a
  // failed spawn leaves the present car driving.
  CarController& car = selected(selectableVehicles, "selectableVehicles");
  for (CarController* other : cars) {
    if (!IsPlayersCar(*other)) continue;
    // If the chosen car is itself among these, it is switched off as well and gets its control and
    // active state back below.
    other->gameObject().SetActive(false);
    other->canControl = false;
  }
  // At the camera's place the height is the camera's own and is kept.
  if (!atCamera) restOnGround(car, at);
  car.transform().setPosition(at.position);
  car.transform().setRotation(at.rotation);
  car.canControl = true;
  if (ChaseCamera* chase = ChaseCamera::instance.get()) chase->FollowCar(car.gameObject());
  player = &car.gameObject();
  car.transform().SetParent(nullptr, true);
  car.gameObject().SetActive(true);
}

void VehicleSpawner::SpSpawn() {
  Logged("SpSpawn", [this] { replaceWithFreshCopy(); });
}

// The placement is overwritten in rising priority: the drawn start point, the point of the game
// mode, the place of the player's present car, and last the camera if the result lies at the
// origin. In MEGA mode with index 2 drawn, point 2 of the mega level counts only when no player's
// car is in the scene.
void VehicleSpawner::replaceWithFreshCopy() {
  // Listed before the copy exists, so the destroying loop below cannot reach the new car.
  std::vector<CarController*> cars = CarsInScene();
  CarController& original = selected(spVehicles, "spVehicles");
  StartPoint start = drawStartPoint();
  Placement at = yawPlacement(start.point->transform());
  CheckPointController* checkpoints = CheckPointController::instance.get();
  if (checkpoints) checkpoints->resetPoint = start.point;
  start.point->SetActive(false);

  // Dereferenced without a test because drawStartPoint has already thrown if there is no manager.
  LevelsManager& levels = *LevelsManager::instance;
  switch (MConstants::CurrentGameMode) {
    case MConstants::GAME_MODES::FREE:
      if (!levels.freeModeSpawnPoint) throw std::runtime_error("freeModeSpawnPoint is not set");
      at = yawPlacement(levels.freeModeSpawnPoint->transform());
      if (checkpoints) checkpoints->resetPoint = levels.freeModeSpawnPoint;
      break;
    case MConstants::GAME_MODES::MEGA: {
      Level* mega = LevelsManager::Entry(levels.MegaLevels, MConstants::CurrentLevelNumber);
      // The index was drawn from the current level's list, and the mega level's list may be
      // shorter.
      if (!mega || start.index >= static_cast<int>(mega->LastKnownPosition.size()) || !mega->LastKnownPosition[start.index])
        throw std::runtime_error("MegaLevels has no start point " + std::to_string(start.index) + " for level " +
                                 std::to_string(MConstants::CurrentLevelNumber));
      GameObject& megaPoint = *mega->LastKnownPosition[start.index];
      at = yawPlacement(megaPoint.transform());
      megaPoint.SetActive(false);
      break;
    }
    case MConstants::GAME_MODES::LEVEL:
      break;
  }
  // The new car takes the old one's place.
  for (CarController* other : cars)
    if (IsPlayersCar(*other)) {
      // The first player's car found gives the place; it must be read before the cars are
      // destroyed.
      at = yawPlacement(other->transform());
      break;
    }
  applyOriginRule(at);
  for (CarController* other : cars)
    if (IsPlayersCar(*other)) GameObject::Destroy(&other->gameObject());

  GameObject* copy = GameObject::Instantiate(original.gameObject(), at.position, at.rotation);
  copy->transform().setPosition(at.position);
  copy->transform().setRotation(at.rotation);
  if (TargetFollower* follower = PlayerFollower.get()) {
    follower->target = &copy->transform();
    follower->setEnabled(true);
  }
  // The template is a CarController on this same object, so its copy carries one too.
  CarController* car = copy->GetComponent<CarController>();
  car->canControl = true;
  if (ChaseCamera* chase = ChaseCamera::instance.get()) chase->FollowCar(*copy);
  player = copy;
  copy->transform().SetParent(nullptr, true);
  copy->SetActive(true);
  refreshCarList();
}

void VehicleSpawner::ReSpawn() {
  if (isRespawning) return;
  // Calls within the next second return at once. The lock is also released after a failed respawn,
  // as this timer is set before the work starts.
  Invoke("endRespawnLock", RespawnLockSeconds);
  isRespawning = true;
  Logged("Respawn", [this] {
    if (selectableVehicles.empty()) throw std::runtime_error("selectableVehicles is empty");
    // Steps to the next car and wraps: with three cars, index 2 is followed by 0. The empty list
    // is refused first because the remainder by zero is undefined.
    selectedCarIndex = (selectedCarIndex + 1) % static_cast<int>(selectableVehicles.size());
    placeSelected();
    refreshCarList();
  });
}

void VehicleSpawner::ChangeCarButton() {
  // The next car is the reward of a video; without the ads service nothing runs.
  if (!DrivingControls::showRewardedVideo) {
    Log::Warning("VehicleSpawner: no rewarded video service; the car is not changed");
    return;
  }
  // The video can finish after this object is gone, so the callback holds a Ref and tests it
  // before use.
  Ref<VehicleSpawner> self = this;
  DrivingControls::showRewardedVideo([self] {
    if (self) self->ReSpawn();
  });
}

void VehicleSpawner::ResetCar() {
  Logged("ResetCar", [this] { resetToStartPoint(); });
}

// Moves the car the chase camera follows, not the one in player. Without a checkpoint controller
// or a camera target no car is moved.
void VehicleSpawner::resetToStartPoint() {
  StartPoint start = drawStartPoint();
  CheckPointController* checkpoints = CheckPointController::instance.get();
  if (checkpoints) checkpoints->resetPoint = start.point;
  ChaseCamera* chase = ChaseCamera::instance.get();
  GameObject* reset = checkpoints ? checkpoints->resetPoint.get() : nullptr;
  GameObject* car = chase ? chase->target.get() : nullptr;
  if (!car || !reset) return;
  if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->setVelocity(Vector3::zero());
  // The point's full rotation is taken here, tilt included, unlike a spawn, which keeps only the
  // heading.
  car->transform().setRotation(reset->transform().rotation());
  car->transform().setPosition(reset->transform().position() + Vector3{0, ResetHeight, 0});
  if (Trailer* trailer = car->GetComponentInChildren<Trailer>()) {
    // Lines the trailer up with its parent again, so it does not keep the angle it had before the
    // reset.
    trailer->transform().setLocalRotation(Quaternion::identity());
    if (Rigidbody* body = trailer->GetComponent<Rigidbody>()) body->setVelocity(Vector3::zero());
  }
}

// Hands control to a car where it stands and passes on the old car's speed. The velocity is read
// before the old car is switched off and applied once the new one is active; player changes only
// after the old car has been dealt with.
void VehicleSpawner::switchVehicle(CarController& car) {
  Rigidbody* oldBody = player ? player->GetComponent<Rigidbody>() : nullptr;
  Vector3 velocity = oldBody ? oldBody->velocity() : Vector3::zero();
  if (TargetFollower* follower = PlayerFollower.get()) {
    follower->target = &car.transform();
    follower->setEnabled(true);
  }
  car.canControl = true;
  car.transform().SetParent(nullptr, true);
  if (ChaseCamera* chase = ChaseCamera::instance.get()) {
    chase->ResetView();
    chase->FollowCar(car.gameObject());
  }
  // The old car keeps its control flag while it is switched off.
  if (player) player->SetActive(false);
  car.gameObject().SetActive(true);
  car.StartEngine();
  if (Rigidbody* body = car.GetComponent<Rigidbody>()) body->setVelocity(velocity);
  player = &car.gameObject();
  car.transform().SetParent(nullptr, true);
  refreshCarList();
}

void VehicleSpawner::InitBehavior() {
  // An index outside 0 to 5 changes neither the setting nor the scene.
  if (selectedBehaviorIndex < 0 || selectedBehaviorIndex > 5) return;
  VehicleSettings::behaviorType = selectedBehaviorIndex;
  RestartScene();
}

void VehicleSpawner::RestartScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

void VehicleSpawner::Quit() { Engine::get().requestQuit(); }

void VehicleSpawner::PauseGame() {
  // Shows the menu object only; game time is not touched here.
  if (PauseMenu)
    PauseMenu->SetActive(true);
  else
    Log::Error("VehicleSpawner: PauseMenu is not set");
}

void VehicleSpawner::refreshCarList() {
  // A scene without driving controls has no list to refresh, so the call does nothing there.
  if (DrivingControls* controls = DrivingControls::instance.get()) controls->RefreshCarList();
}

}  // namespace ca
