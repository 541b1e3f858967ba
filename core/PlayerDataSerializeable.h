#pragma once
#include <vector>

#include "core/PlayerCar.h"
#include "core/PlayerEnvironment.h"

namespace ca {

// Everything the game remembers between launches. The progress store owns the
// one live instance; other parts change its fields in place and ask the store
// to save. Names, types and member order are part of the save file.
//
// The lists start empty rather than absent: a file with a missing list reads
// as an empty one, and the store's default routine fills them.
struct PlayerDataSerializeable {
  static constexpr const char* ClassName = "PlayerDataSerializeable";

  int PlayerGold = 10000;  // buys cars and environments, pays for skipping a level
  int PlayerCash = 100000;  // pays for upgrades
  int Rank = 1;
  int xpoints = 0;
  std::vector<PlayerCar> CarsList;  // car n at index n - 1
  std::vector<int> StarsList;  // best stars (0..3) of level n at index n - 1, shared by both level modes
  std::vector<PlayerEnvironment> envioronmentList;  // environment n at index n - 1
  int CurrentSelectedVehicle = 1;
  int CurrentMode = 1;
  int CurrentEnvironment = 1;
  int SelectedControl = 0;  // 0 buttons, 1 tilt, 2 steering wheel
  bool isSoundOn = true;
  bool isRacingModeOn = true;  // racing handling when true, drift when false
  bool isPromoClicked = false;
  int currentSelectLevel = 1;  // LEVEL mode
  bool isRateUSDone = false;
  bool isNotFirstTime = false;
  int LastUnlockedLevel = 1;  // LEVEL mode
  int LastUnlockedRaceModeLevel = 1;  // MEGA mode
  int currentSelectRaceModeLevel = 1;  // MEGA mode
  float BestTime = 0;
  float BestAirTime = 0;

  template <class Visit>
  static void Members(Visit&& v) {
    using P = PlayerDataSerializeable;
    v("PlayerGold", &P::PlayerGold);
    v("PlayerCash", &P::PlayerCash);
    v("Rank", &P::Rank);
    v("xpoints", &P::xpoints);
    v("CarsList", &P::CarsList);
    v("StarsList", &P::StarsList);
    v("envioronmentList", &P::envioronmentList);
    v("CurrentSelectedVehicle", &P::CurrentSelectedVehicle);
    v("CurrentMode", &P::CurrentMode);
    v("CurrentEnvironment", &P::CurrentEnvironment);
    v("SelectedControl", &P::SelectedControl);
    v("isSoundOn", &P::isSoundOn);
    v("isRacingModeOn", &P::isRacingModeOn);
    v("isPromoClicked", &P::isPromoClicked);
    v("currentSelectLevel", &P::currentSelectLevel);
    v("isRateUSDone", &P::isRateUSDone);
    v("isNotFirstTime", &P::isNotFirstTime);
    v("LastUnlockedLevel", &P::LastUnlockedLevel);
    v("LastUnlockedRaceModeLevel", &P::LastUnlockedRaceModeLevel);
    v("currentSelectRaceModeLevel", &P::currentSelectRaceModeLevel);
    v("BestTime", &P::BestTime);
    v("BestAirTime", &P::BestAirTime);
  }
  bool operator==(const PlayerDataSerializeable&) const = default;
};

}  // namespace ca
