/*
 * Looks things up in the progress record with a check, so a bad number yields null or zero and a
 * log line instead of a read out of range. Callers first fetch the record with Get, then pass it
 * to the other lookups. The pointers lead into the live record: writing through one changes it,
 * and a car or environment pointer must not be kept across a resize of its list.
 */
#include "menus/MenuRecord.h"

#include <string>

#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "engine/base/Log.h"

namespace ca {

namespace {
template <class T>
T* Entry(std::vector<T>& list, int number, const char* who, const char* listName, const char* what) {
  // Number 1 gives element 0; with 5 entries, 5 is the last accepted and 0 and 6 are logged.
  // Testing for 1 or more first keeps a negative number out of the unsigned cast.
  if (number >= 1 && static_cast<size_t>(number) <= list.size()) return &list[static_cast<size_t>(number) - 1];
  Log::Error(std::string(who) + ": " + what + " " + std::to_string(number) + " is not in the record's " + listName + " (" +
             std::to_string(list.size()) + " entries)");
  return nullptr;
}
}  // namespace

PlayerDataSerializeable* MenuRecord::Get(const char* who) {
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (store && store->playerData) return store->playerData.get();
  Log::Error(std::string(who) + ": there is no progress store; nothing to show or change");
  return nullptr;
}

PlayerCar* MenuRecord::Car(PlayerDataSerializeable& p, int number, const char* who) {
  return Entry(p.CarsList, number, who, "CarsList", "car");
}

PlayerEnvironment* MenuRecord::Environment(PlayerDataSerializeable& p, int number, const char* who) {
  return Entry(p.envioronmentList, number, who, "envioronmentList", "environment");
}

int MenuRecord::Stars(const PlayerDataSerializeable& p, int number, const char* who) {
  if (number >= 1 && static_cast<size_t>(number) <= p.StarsList.size()) return RecordBounds::Stars(p, number);
  Log::Warning(std::string(who) + ": level " + std::to_string(number) + " has no entry in the record's StarsList (" +
               std::to_string(p.StarsList.size()) + " entries); it shows no stars");
  return 0;
}

}  // namespace ca
