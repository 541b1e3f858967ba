#pragma once
#include "core/PlayerCar.h"
#include "core/PlayerDataSerializeable.h"
#include "core/PlayerEnvironment.h"

namespace ca {

// The menus' way into the progress record. A record from an old or edited
// save may hold shorter lists or selections out of range; these look the
// entries up with a check, log what is missing (naming `who`) and give
// nothing, so a menu still opens and the record is left as it was.
class MenuRecord {
 public:
  // The live record, or nothing (logged) when no progress store is awake.
  static PlayerDataSerializeable* Get(const char* who);
  // Car number `number` (1-based) of CarsList.
  static PlayerCar* Car(PlayerDataSerializeable& p, int number, const char* who);
  static PlayerCar* SelectedCar(PlayerDataSerializeable& p, const char* who) {
    return Car(p, p.CurrentSelectedVehicle, who);
  }
  // Environment number `number` (1-based) of envioronmentList.
  static PlayerEnvironment* Environment(PlayerDataSerializeable& p, int number, const char* who);
  // The stars of level `number` (1-based), 0 to 3; 0, logged, beyond StarsList.
  static int Stars(const PlayerDataSerializeable& p, int number, const char* who);
};

}  // namespace ca
