/*
 * Guards the garage against records it cannot use and carries out the purchase of a car. Check
 * only reports, while CanBuy and CanUpgrade decide, each logging its refusal under the caller's
 * name. Buy runs CanBuy itself before it touches the record, then changes the gold and the lock
 * together and saves them in one go.
 */
#include "menus/GarageRecord.h"

#include <string>

#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "engine/base/Log.h"

namespace ca {

namespace {
std::string CarName(const PlayerCar& c) { return "car " + std::to_string(c.ID); }
}  // namespace

void GarageRecord::Check(const PlayerDataSerializeable& p, int models, const char* who) {
  std::string me = std::string(who) + ": ";
  // Only too few cars are reported; a record with more cars than the garage has models passes.
  if (static_cast<int>(p.CarsList.size()) < models)
    Log::Error(me + "the record holds " + std::to_string(p.CarsList.size()) + " cars for a garage of " + std::to_string(models) +
               "; the others can be looked at, not bought");
  if (p.CurrentSelectedVehicle < 1 || p.CurrentSelectedVehicle > models)
    Log::Error(me + "the selected car " + std::to_string(p.CurrentSelectedVehicle) + " is not one of the garage's " +
               std::to_string(models));
  for (const PlayerCar& c : p.CarsList) {
    if (c.UnlockPrice < 0 || c.UpgradePrice < 0)
      Log::Error(me + CarName(c) + " has a negative price (unlock " + std::to_string(c.UnlockPrice) + ", upgrade " +
                 std::to_string(c.UpgradePrice) + "); it is not sold or upgraded at it");
    if (c.UpgradeLevel > FullUpgradeLevel)
      Log::Error(me + CarName(c) + " has upgrade level " + std::to_string(c.UpgradeLevel) + ", past the last (" +
                 std::to_string(FullUpgradeLevel) + "); it counts as fully upgraded");
  }
}

int GarageRecord::Step(int car, int step, int count) {
  // An empty garage still yields 1, so the result is never below 1.
  if (count < 1) return 1;
  // With 5 cars, forward takes 3 to 4 and 5 to 1, and a stray 0 or 9 also gives 1.
  if (step > 0) return car >= count || car < 1 ? 1 : car + 1;
  // Backward takes 3 to 2 and 1 to 5, and a stray 0 or 9 gives 5. A step of 0 is treated as
  // backward too.
  return car <= 1 || car > count ? count : car - 1;
}

bool GarageRecord::CanBuy(const PlayerCar& c, const char* who) {
  if (!c.isLocked) {
    Log::Warning(std::string(who) + ": " + CarName(c) + " is already unlocked; nothing is bought");
    return false;
  }
  if (c.UnlockPrice < 0) {
    Log::Error(std::string(who) + ": " + CarName(c) + " has a negative unlock price (" + std::to_string(c.UnlockPrice) +
               "); it is not sold");
    return false;
  }
  return true;
}

bool GarageRecord::CanUpgrade(const PlayerCar& c, const char* who) {
  // The lock is named first in the log, so a car both locked and fully upgraded is reported as
  // locked.
  if (c.isLocked || FullyUpgraded(c)) {
    Log::Warning(std::string(who) + ": " + CarName(c) + (c.isLocked ? " is locked" : " is fully upgraded") +
                 "; nothing is upgraded");
    return false;
  }
  if (c.UpgradePrice < 0) {
    Log::Error(std::string(who) + ": " + CarName(c) + " has a negative upgrade price (" + std::to_string(c.UpgradePrice) +
               "); it is not upgraded");
    return false;
  }
  return true;
}

void GarageRecord::KeepSelection(const PlayerDataSerializeable& p, int openedWith) {
  // The choice is already in the record and only needs writing out. Browsing away and back to the
  // opening car saves nothing.
  if (p.CurrentSelectedVehicle != openedWith && PlayerDataController::Instance) PlayerDataController::Instance->Save();
}

bool GarageRecord::Buy(PlayerDataSerializeable& p, PlayerCar& c, MainMenuManager* navigator, const char* who) {
  // This looks at the lock and the price, not at the balance, so whether the gold suffices must be
  // settled before Buy is called.
  if (!CanBuy(c, who)) return false;
  p.PlayerGold = RecordBounds::Subtract(p.PlayerGold, c.UnlockPrice);
  c.isLocked = false;
  // Saved only after both the gold and the lock have changed, so the stored record never holds one
  // without the other.
  PlayerDataController::Instance->Save();
  if (navigator) navigator->RefreshData();
  return true;
}

}  // namespace ca
