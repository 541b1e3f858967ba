/*
 * Drives a garage screen where browsing moves an orbit camera between parked cars and a locked car
 * can be bought. Opening it reads the selection from the player record into currentCar, which
 * counts from 1. Browsing writes currentCar back to the record and then redraws. The redraw works
 * from the record, not from currentCar, so the record must be updated first.
 */
#include "menus/VehicleMenuManagerOffRoad.h"

#include <algorithm>
#include <string>

#include "core/RecordBounds.h"
#include "engine/base/Log.h"
#include "menus/GarageRecord.h"
#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(VehicleMenuManagerOffRoad)

void VehicleMenuManagerOffRoad::DeclareSchema(SchemaBuilder<VehicleMenuManagerOffRoad>& s) {
  s.field("menuManger", &VehicleMenuManagerOffRoad::menuManger)
      .field("carLock", &VehicleMenuManagerOffRoad::carLock)
      .field("BuyPrice", &VehicleMenuManagerOffRoad::BuyPrice)
      .field("GarageCars", &VehicleMenuManagerOffRoad::GarageCars)
      .field("BuyButton", &VehicleMenuManagerOffRoad::BuyButton)
      .field("garageOrbitCamera", &VehicleMenuManagerOffRoad::garageOrbitCamera)
      .op("loadPreviousCar", &VehicleMenuManagerOffRoad::loadPreviousCar)
      .op("loadNextCar", &VehicleMenuManagerOffRoad::loadNextCar)
      .op("makeMoveAble", &VehicleMenuManagerOffRoad::makeMoveAble)
      .op("refreshContent", &VehicleMenuManagerOffRoad::refreshContent)
      .op("Unlock", &VehicleMenuManagerOffRoad::Unlock)
      .op("ShowRewardedAdd", &VehicleMenuManagerOffRoad::ShowRewardedAdd);
}

void VehicleMenuManagerOffRoad::OnEnable() {
  isMoveAble = true;
  maxCars = static_cast<int>(GarageCars.size());
  if (garageOrbitCamera) garageOrbitCamera->setEnabled(true);
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManagerOffRoad");
  if (!p) return;
  GarageRecord::Check(*p, maxCars, "VehicleMenuManagerOffRoad");
  openedWith_ = p->CurrentSelectedVehicle;
  // A selection beyond the garage shows its nearest end, as the race places it.
  currentCar = static_cast<int>(RecordBounds::CarIndex(*p, static_cast<size_t>(std::max(0, maxCars)))) + 1;
  refreshContent();
}

void VehicleMenuManagerOffRoad::OnDisable() {
  if (garageOrbitCamera) garageOrbitCamera->setEnabled(false);
  if (PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManagerOffRoad")) GarageRecord::KeepSelection(*p, openedWith_);
}

void VehicleMenuManagerOffRoad::browse(int step, float lockSeconds) {
  if (!isMoveAble) return;
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManagerOffRoad");
  if (!p) return;
  isMoveAble = false;
  // Further presses are dropped until this timer calls makeMoveAble, 0.2 s after a step back or
  // 0.25 s after a step forward.
  Invoke("makeMoveAble", lockSeconds);
  previousCar = currentCar;
  currentCar = GarageRecord::Step(currentCar, step, maxCars);
  // Car 3 is element 2; a number past the end of the list gives null instead of an out-of-range
  // read.
  GameObject* car = currentCar <= static_cast<int>(GarageCars.size()) ? GarageCars[static_cast<size_t>(currentCar) - 1].get() : nullptr;
  if (!car) Log::Error("VehicleMenuManagerOffRoad: GarageCars has no car object for car " + std::to_string(currentCar));
  if (garageOrbitCamera && car) garageOrbitCamera->target = &car->transform();
  // Written even when the car object is missing: the selection still moves while the camera keeps
  // its old target.
  p->CurrentSelectedVehicle = currentCar;
  refreshContent();
}

void VehicleMenuManagerOffRoad::refreshContent() {
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManagerOffRoad");
  PlayerCar* c = p ? MenuRecord::SelectedCar(*p, "VehicleMenuManagerOffRoad") : nullptr;
  // A negative price means not for sale: at -1 a locked car shows its lock without a buy button,
  // while a price of 0 is still offered.
  bool offer = c && c->isLocked && c->UnlockPrice >= 0;
  if (BuyButton) BuyButton->SetActive(offer);
  // No selected car counts as locked, so the lock shows while the buy button is hidden.
  if (carLock) carLock->SetActive(!c || c->isLocked);
  if (c && BuyPrice) BuyPrice->text = std::to_string(c->UnlockPrice);
}

void VehicleMenuManagerOffRoad::Unlock() {
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManagerOffRoad");
  PlayerCar* c = p ? MenuRecord::SelectedCar(*p, "VehicleMenuManagerOffRoad") : nullptr;
  // A non-null c implies a non-null p, so *p needs no test of its own.
  if (c && GarageRecord::Buy(*p, *c, menuManger.get(), "VehicleMenuManagerOffRoad")) refreshContent();
}

void VehicleMenuManagerOffRoad::ShowRewardedAdd() { Log::Info("ShowRewardedAdd"); }

}  // namespace ca
