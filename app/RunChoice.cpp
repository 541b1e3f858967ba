#include "app/RunChoice.h"

#include "core/PlayerDataController.h"
#include "engine/scene/SceneManager.h"
#include "race/LevelsManager.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

std::optional<MConstants::GAME_MODES> RunChoice::ParseMode(std::string_view name) {
  if (name == "FREE") return MConstants::GAME_MODES::FREE;
  if (name == "LEVEL") return MConstants::GAME_MODES::LEVEL;
  if (name == "MEGA") return MConstants::GAME_MODES::MEGA;
  return std::nullopt;
}

std::optional<std::string> RunChoice::start(SceneManager& scenes) const {
  scenes.loadNow(MenuScene);
  applyBeforeLoad();
  scenes.loadNow(RaceScene);
  return applyAfterLoad();
}

void RunChoice::applyBeforeLoad() const {
  MConstants::CurrentGameMode = mode;
  MConstants::CurrentLevelNumber = level;
}

std::optional<std::string> RunChoice::applyAfterLoad() const {
  LevelsManager* levels = LevelsManager::instance.get();
  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  if (!levels || !spawner) return std::string(RaceScene) + " has no level manager or vehicle spawner";
  // Every mode reads its per-level values from the LEVEL list, MEGA its course from both.
  bool levelKnown = levels->currentLevel() &&
                    (mode != MConstants::GAME_MODES::MEGA || LevelsManager::Entry(levels->MegaLevels, level));
  if (!levelKnown) return "--level " + std::to_string(level) + ": the scene has no such level in this mode";
  if (!car) return std::nullopt;
  if (*car < 1 || *car > static_cast<int>(spawner->selectableVehicles.size()))
    return "--car " + std::to_string(*car) + ": the scene has cars 1 to " +
           std::to_string(spawner->selectableVehicles.size());
  if (PlayerDataController* store = PlayerDataController::Instance.get(); store && store->playerData)
    store->playerData->CurrentSelectedVehicle = *car;
  else
    spawner->selectedCarIndex = *car - 1;
  return std::nullopt;
}

}  // namespace ca
