#pragma once
#include "core/PlayerCar.h"
#include "core/PlayerDataSerializeable.h"
#include "menus/MainMenuManager.h"

namespace ca {

// The garages' rules over the record's cars, shared by both garages. A
// record from an old or edited save may hold fewer cars than the garage
// shows, negative prices or upgrade levels past the last: the garage still
// opens, says so in the log, and sells or upgrades nothing it should not.
class GarageRecord {
 public:
  static constexpr int FullUpgradeLevel = 5;

  // Logs what of the record the garage of `models` cars cannot use; changes nothing.
  static void Check(const PlayerDataSerializeable& p, int models, const char* who);
  // Car number `car` moved by `step` (+1 or -1) through 1..count, wrapping around;
  // a number outside that range starts again from its nearer end.
  static int Step(int car, int step, int count);
  // Upgraded as far as it goes: flagged so, or at the last upgrade level or past it.
  static bool FullyUpgraded(const PlayerCar& c) { return c.isFullyUpgraded || c.UpgradeLevel >= FullUpgradeLevel; }
  // Whether the car may be bought or upgraded at its recorded price; logs why not.
  static bool CanBuy(const PlayerCar& c, const char* who);
  static bool CanUpgrade(const PlayerCar& c, const char* who);
  // Saves the record when the player leaving the garage chose another car
  // than the one it opened with, so the choice outlasts the program.
  static void KeepSelection(const PlayerDataSerializeable& p, int openedWith);
  // Buys car `c` of the record `p` with gold and saves; the navigator, when
  // set, shows the new balance. False, logged, when the car is not for sale.
  static bool Buy(PlayerDataSerializeable& p, PlayerCar& c, MainMenuManager* navigator, const char* who);
};

}  // namespace ca
