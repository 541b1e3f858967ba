/*
 * Reports the shared race and menu state as JSON for the state dump, reading the static fields at
 * the moment of the call.
 */
#include "core/MConstants.h"

#include "engine/platform/StateDump.h"

namespace ca {

nlohmann::json MConstants::Dump() {
  return {
      {"CurrentLevelNumber", CurrentLevelNumber},
      {"isPlayerWin", isPlayerWin},
      {"Env_1", Env_1},
      {"Env_2", Env_2},
      {"Env_3", Env_3},
      {"RATE_US", RATE_US},
      {"isGameOver", isGameOver},
      {"isGameStarted", isGameStarted},
      {"AdditionalTime", AdditionalTime},
      {"CurrentGameMode", FieldTraits<GAME_MODES>::write(CurrentGameMode)},
  };
}

namespace {
// Add runs for its side effect during static initialisation; the comma expression supplies the
// constant's value.
[[maybe_unused]] const bool dumpRegistered = (StateDump::Add("MConstants", &MConstants::Dump), true);
}  // namespace

}  // namespace ca
