/*
 * Turns the rise of the car controller's hardImpacts count into HUD damage. FixedUpdate compares
 * the count with the value it last saw, so several impacts between two steps cost one hit at most,
 * and Hit adds the run-state and interval checks.
 */
#include "hud/CarDamage.h"

#include "core/MConstants.h"
#include "drive/CarController.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

CA_REGISTER_COMPONENT(CarDamage)

void CarDamage::DeclareSchema(SchemaBuilder<CarDamage>& s) {
  s.field("minImpactSpeed", &CarDamage::minImpactSpeed).field("hitInterval", &CarDamage::hitInterval).op("Hit", &CarDamage::Hit);
}

void CarDamage::Awake() { instance = this; }

bool CarDamage::running() const {
  return MConstants::isGameStarted && !MConstants::isGameOver && HudMenuManager::instance;
}

void CarDamage::Hit() {
  // A refused hit leaves lastHit_ alone: after one at 10.0 s, 10.6 is dropped and 11.0 counts.
  if (!running() || Time::time - lastHit_ < hitInterval) return;
  lastHit_ = Time::time;
  HudMenuManager::instance->doDamage();
}

void CarDamage::FixedUpdate() {
  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  CarController* car = spawner && spawner->player ? spawner->player->GetComponent<CarController>() : nullptr;
  if (car != car_.get()) {  // a new car: its earlier impacts are not this run's
    car_ = car;
    impactsSeen_ = car ? car->hardImpacts : 0;
  }
  if (!car || car->hardImpacts == impactsSeen_) return;
  // Marked as seen before the run check, so an impact outside the run is dropped instead of
  // charged later.
  impactsSeen_ = car->hardImpacts;
  if (!running()) return;
  if (car->isBroken()) {
    // Wrecked: the run is lost (a revive repairs the car).
    lastHit_ = Time::time;
    // Calls doDamage directly because Hit's interval would let only one through; 100 health at 20
    // a hit takes five calls.
    HudMenuManager& hud = *HudMenuManager::instance;
    while (hud.currentHealth > 0 && !MConstants::isGameOver) hud.doDamage();
    return;
  }
  if (car->lastHardImpact >= minImpactSpeed) Hit();
}

}  // namespace ca
