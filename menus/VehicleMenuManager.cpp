/*
 * Runs the garage display on top of the player record. Browsing changes the record's selection and
 * the texts at once, while Update moves the old car away over several frames before the new one
 * appears. currentCar, previousCar and move carry that change from browse to driveOff. Closing the
 * panel ends a change still under way, and buying or upgrading works on the record's selected car
 * and then redraws the panel.
 */
#include "menus/VehicleMenuManager.h"

#include <string>

#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/time/Time.h"
#include "menus/GarageRecord.h"
#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(VehicleMenuManager)

void VehicleMenuManager::DeclareSchema(SchemaBuilder<VehicleMenuManager>& s) {
  s.field("GarageCars", &VehicleMenuManager::GarageCars)
      .field("menuManger", &VehicleMenuManager::menuManger)
      .field("carLock", &VehicleMenuManager::carLock)
      .field("target", &VehicleMenuManager::target)
      .field("speed", &VehicleMenuManager::speed)
      .field("BuyButton", &VehicleMenuManager::BuyButton)
      .field("UpgradeButton", &VehicleMenuManager::UpgradeButton)
      .field("FullyUpgradedButton", &VehicleMenuManager::FullyUpgradedButton)
      .field("BuyPrice", &VehicleMenuManager::BuyPrice)
      .field("UpgradePrice", &VehicleMenuManager::UpgradePrice)
      .field("SpeedBars", &VehicleMenuManager::SpeedBars)
      .field("AccBars", &VehicleMenuManager::AccBars)
      .field("CtrlBars", &VehicleMenuManager::CtrlBars)
      .field("N2oBars", &VehicleMenuManager::N2oBars)
      .op("loadPreviousCar", &VehicleMenuManager::loadPreviousCar)
      .op("loadNextCar", &VehicleMenuManager::loadNextCar)
      .op("makeMoveAble", &VehicleMenuManager::makeMoveAble)
      .op("refreshContent", &VehicleMenuManager::refreshContent)
      .op("Unlock", &VehicleMenuManager::Unlock)
      .op("upgrade", &VehicleMenuManager::upgrade)
      .op("ShowRewardedAdd", &VehicleMenuManager::ShowRewardedAdd);
}

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// A speed of 110 out of 220 fills element 1 to 0.5 and the others to 0.55, the level after one
// more upgrade.
void Fill(const std::vector<Ref<Image>>& bars, float stat, float maximum) {
  for (size_t i = 0; i < bars.size(); ++i)
    if (bars[i]) bars[i]->fillAmount = (i == 1 ? stat : VehicleMenuManager::Upgraded(stat)) / maximum;
}

}  // namespace

// The result points into the record itself, so writing through it changes the player's data.
PlayerCar* VehicleMenuManager::selectedCar() const {
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManager");
  return p ? MenuRecord::SelectedCar(*p, "VehicleMenuManager") : nullptr;
}

// Numbers start at 1, and that test comes before the cast so a negative number cannot turn into a
// huge index. Callers must expect null.
GameObject* VehicleMenuManager::carObject(int number) const {
  // An entry that no longer resolves went with its scene.
  if (number >= 1 && static_cast<size_t>(number) <= GarageCars.size()) return GarageCars[static_cast<size_t>(number) - 1].get();
  Log::Error("VehicleMenuManager: GarageCars has no car object for car " + std::to_string(number) + " (" +
             std::to_string(GarageCars.size()) + " entries)");
  return nullptr;
}

// CarIndex counts from 0 and the garage from 1, so index 0 is car 1.
int VehicleMenuManager::shownCar(const PlayerDataSerializeable& p) {
  return static_cast<int>(RecordBounds::CarIndex(p, maxCars)) + 1;
}

void VehicleMenuManager::showCar(int number) {
  GameObject* car = carObject(number);
  if (!car) return;
  // driveOff switches the Animation off on a leaving car; without this, a car coming back would
  // have no roll-in.
  if (Animation* a = car->GetComponent<Animation>()) a->setEnabled(true);
  car->SetActive(true);
}

void VehicleMenuManager::OnEnable() {
  // A browse lock left from an earlier opening must not block this one.
  isMoveAble = true;
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManager");
  if (!p) return;
  GarageRecord::Check(*p, maxCars, "VehicleMenuManager");
  // Kept for KeepSelection at closing, because browsing overwrites the record's selection
  // meanwhile.
  openedWith_ = p->CurrentSelectedVehicle;
  currentCar = shownCar(*p);
  showCar(currentCar);
  refreshContent();
}

void VehicleMenuManager::park(int number) {
  if (GameObject* car = carObject(number)) {
    car->transform().setPosition(ParkingPosition);
    car->SetActive(false);
  }
}

void VehicleMenuManager::OnDisable() {
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManager");
  if (!p) return;
  // A drive-off cut short parks its car as the drive-off would have, so
  // the next opening shows one car only.
  if (move) {
    move = false;
    // If the leaving car is also the selected one, it is left to the lines below, which place it
    // at the target.
    if (previousCar != p->CurrentSelectedVehicle) park(previousCar);
  }
  GarageRecord::KeepSelection(*p, openedWith_);
  // Looked up after KeepSelection, so the car put away matches the selection the record ends with.
  GameObject* car = carObject(shownCar(*p));
  if (!car) return;
  if (target) car->transform().setPosition(target->position());
  car->SetActive(false);
}

void VehicleMenuManager::browse(int step) {
  if (!isMoveAble) return;
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManager");
  if (!p) return;
  isMoveAble = false;
  // At the default speed a car covers about 15 units during the lock. One with further to go is
  // parked by the next browse.
  Invoke("makeMoveAble", BrowseLockSeconds);
  // A drive-off slower than the lock ends at once rather than leave its car standing halfway.
  if (move) park(previousCar);
  // The order matters: the old number must be kept before Step replaces it. The record follows at
  // once, so refreshContent shows the new car's data while the old car is still leaving.
  previousCar = currentCar;
  currentCar = GarageRecord::Step(currentCar, step, maxCars);
  p->CurrentSelectedVehicle = currentCar;
  move = true;
  refreshContent();
}

void VehicleMenuManager::Update() {
  if (move) driveOff(Time::deltaTime);
}

// Moves the old car by one frame's share, 0.2 units at speed 10 and 0.02 s, and returns until it
// is within ArrivalDistance. Having no old car or no target goes straight to the swap.
void VehicleMenuManager::driveOff(float deltaTime) {
  GameObject* old = carObject(previousCar);
  // A car that never showed (its roll-in was cut short by the lock) has no drive-off to show.
  if (old && old->activeSelf() && target && Vector3::Distance(old->transform().position(), target->position()) >= ArrivalDistance) {
    Vector3 from = old->transform().position();
    Vector3 to = Vector3::MoveTowards(from, target->position(), speed * deltaTime);
    // The car leaves nose first, off its turntable.
    if (Animation* a = old->GetComponent<Animation>()) a->setEnabled(false);
    // Dropping the height keeps the car level. A heading of almost no length gives no direction to
    // face, so the rotation then stays as it is.
    Vector3 heading = target->position() - from;
    heading.y = 0;
    if (heading.sqrMagnitude() > 1e-6f) old->transform().setRotation(Quaternion::LookRotation(heading));
    old->transform().setPosition(to);
    return;
  }
  // Ends the change before swapping, so Update does not call again. The old car is parked before
  // the new one is shown.
  move = false;
  park(previousCar);
  showCar(currentCar);
}

void VehicleMenuManager::refreshContent() {
  PlayerCar* c = selectedCar();
  if (!c) {
    // A car the record does not hold can be looked at, not bought or upgraded.
    Show(BuyButton, false);
    Show(UpgradeButton, false);
    Show(FullyUpgradedButton, false);
    Show(carLock, true);
    return;
  }
  // The conditions exclude each other, so at most one of the three buttons shows. A negative price
  // hides its button, which can leave none.
  bool full = GarageRecord::FullyUpgraded(*c);
  Show(BuyButton, c->isLocked && c->UnlockPrice >= 0);
  Show(UpgradeButton, !c->isLocked && !full && c->UpgradePrice >= 0);
  Show(FullyUpgradedButton, !c->isLocked && full);
  Show(carLock, c->isLocked);
  if (BuyPrice) BuyPrice->text = std::to_string(c->UnlockPrice);
  if (UpgradePrice) UpgradePrice->text = std::to_string(c->UpgradePrice);
  Fill(SpeedBars, c->Speed, MAX_SPEED);
  Fill(AccBars, c->Acceleration, MAX_ACC);
  Fill(CtrlBars, c->Control, MAX_CTRL);
  Fill(N2oBars, c->N2O, MAX_N2O);
}

void VehicleMenuManager::Unlock() {
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManager");
  PlayerCar* c = p ? MenuRecord::SelectedCar(*p, "VehicleMenuManager") : nullptr;
  // The panel is redrawn only when Buy reports success.
  if (c && GarageRecord::Buy(*p, *c, menuManger.get(), "VehicleMenuManager")) refreshContent();
}

void VehicleMenuManager::upgrade() {
  PlayerDataSerializeable* p = MenuRecord::Get("VehicleMenuManager");
  PlayerCar* c = p ? MenuRecord::SelectedCar(*p, "VehicleMenuManager") : nullptr;
  // Nothing is charged or changed unless the car exists and passes this check.
  if (!c || !GarageRecord::CanUpgrade(*c, "VehicleMenuManager")) return;
  p->PlayerCash = RecordBounds::Subtract(p->PlayerCash, c->UpgradePrice);
  c->UpgradeLevel += 1;
  // Steps build on each other: 100 becomes 110, then 121.
  c->Speed = Upgraded(c->Speed);
  c->Acceleration = Upgraded(c->Acceleration);
  c->Control = Upgraded(c->Control);
  c->N2O = Upgraded(c->N2O);
  // Tested after the level has risen, so the upgrade that reaches the limit marks the car at once.
  if (c->UpgradeLevel >= GarageRecord::FullUpgradeLevel) c->isFullyUpgraded = true;
  // Saving waits until price, level, stats and the full mark have all changed, so they are stored
  // together. The currency texts and the panel are then refreshed from the new values.
  PlayerDataController::Instance->Save();
  if (menuManger) menuManger->RefreshData();
  refreshContent();
}

void VehicleMenuManager::ShowRewardedAdd() { Log::Info("ShowRewardedAdd"); }

}  // namespace ca
