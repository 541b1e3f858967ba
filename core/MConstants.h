#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/FieldTraits.h"

namespace ca {

// The process-wide game state: the player's choices carried from the menus
// into the race, and the race parts' signals to one another. Never saved;
// scene loads do not reset it.
class MConstants {
 public:
  enum class GAME_MODES : int32_t { FREE = 0, LEVEL = 1, MEGA = 2 };

  static inline int CurrentLevelNumber = 1;  // 1-based; level n is entry n - 1 of the level lists
  static inline bool isPlayerWin = false;
  static inline const std::string Env_1 = "Crash_Arena_Env";  // the scene of each environment
  static inline const std::string Env_2 = "Crash_Arena_Env";
  static inline const std::string Env_3 = "Crash_Arena_Env";
  static inline const std::string RATE_US = "https://play.google.com/store/apps/details?id=com.crasharena.game";
  static inline bool isGameOver = false;
  static inline bool isGameStarted = false;  // the race clock runs only while set
  static inline float AdditionalTime = 0;  // the run's time budget, seconds
  static inline GAME_MODES CurrentGameMode = GAME_MODES::MEGA;

  // Every field by its name, the mode by its name.
  static nlohmann::json Dump();
};

}  // namespace ca

CA_ENUM_NAMES(ca::MConstants::GAME_MODES, "FREE", "LEVEL", "MEGA")
