#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/MConstants.h"

namespace ca {

class SceneManager;

// A run chosen on the command line instead of through the menus:
// crash-arena --mode FREE|LEVEL|MEGA --level N [--car N].
struct RunChoice {
  static constexpr const char* RaceScene = "Crash_Arena_Env";
  static constexpr const char* MenuScene = "UIScene";  // holds the progress store

  MConstants::GAME_MODES mode = MConstants::GAME_MODES::MEGA;
  int level = 1;           // 1-based
  std::optional<int> car;  // 1-based garage number; the record's choice when absent

  static std::optional<MConstants::GAME_MODES> ParseMode(std::string_view name);

  // What is wrong with the choice for the race scene whose objects (as its
  // file holds them, prefabs expanded) are given, or nothing: read before the
  // scene loads, so a bad choice is refused before anything runs.
  std::optional<std::string> checkAgainst(const nlohmann::json& sceneObjects) const;
  // Starts the run the way the menus do: the menu scene first, so its stores
  // wake and survive into the race, then the race scene with the shared state
  // set. Throws SceneError when either scene does not load; returns what is
  // wrong with the choice for the race scene, or nothing.
  std::optional<std::string> start(SceneManager& scenes) const;

  // Sets the shared game state and the record's selected level as the mode
  // and level menus do; before the race scene loads.
  void applyBeforeLoad() const;
  // Once the race scene's objects exist and before its first frame: the car
  // goes where the garage puts it (the record), or to the spawner when there
  // is no progress store. Returns what is wrong with the choice for this
  // scene, or nothing.
  std::optional<std::string> applyAfterLoad() const;
};

}  // namespace ca
