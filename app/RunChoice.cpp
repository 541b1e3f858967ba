#include "app/RunChoice.h"

#include "ads/HouseAds.h"
#include "ads/PublisherSdk.h"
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

namespace {

// The settings of the first component of `type` in the scene's objects, or null.
const nlohmann::json* FirstComponent(const nlohmann::json& objects, std::string_view type) {
  std::vector<const nlohmann::json*> open{&objects};
  while (!open.empty()) {
    const nlohmann::json* nodes = open.back();
    open.pop_back();
    if (!nodes->is_array()) continue;
    for (auto node = nodes->rbegin(); node != nodes->rend(); ++node) {
      if (!node->is_object()) continue;
      if (auto components = node->find("components"); components != node->end() && components->is_array())
        for (const auto& c : *components)
          if (c.is_object() && c.value("type", "") == type) return &c;
      if (auto children = node->find("children"); children != node->end()) open.push_back(&*children);
    }
  }
  return nullptr;
}

// Whether entry `number` - 1 of the list setting `name` names an object.
bool HasEntry(const nlohmann::json& settings, const char* name, int number) {
  auto list = settings.find(name);
  return list != settings.end() && list->is_array() && number >= 1 && static_cast<size_t>(number) <= list->size() &&
         (*list)[static_cast<size_t>(number - 1)].is_string();
}

size_t ListSize(const nlohmann::json& settings, const char* name) {
  auto list = settings.find(name);
  return list != settings.end() && list->is_array() ? list->size() : 0;
}

std::string NoSuchLevel(int level) { return "--level " + std::to_string(level) + ": the scene has no such level in this mode"; }

std::string NoSuchCar(int car, size_t cars) {
  return "--car " + std::to_string(car) + ": the scene has cars 1 to " + std::to_string(cars);
}

}  // namespace

std::optional<std::string> RunChoice::checkAgainst(const nlohmann::json& sceneObjects) const {
  const nlohmann::json* levels = FirstComponent(sceneObjects, "LevelsManager");
  const nlohmann::json* spawner = FirstComponent(sceneObjects, "VehicleSpawner");
  if (!levels || !spawner) return std::string(RaceScene) + " has no level manager or vehicle spawner";
  bool levelKnown = HasEntry(*levels, "Levels", level) && (mode != MConstants::GAME_MODES::MEGA || HasEntry(*levels, "MegaLevels", level));
  if (!levelKnown) return NoSuchLevel(level);
  size_t cars = ListSize(*spawner, "selectableVehicles");
  if (car && (*car < 1 || static_cast<size_t>(*car) > cars)) return NoSuchCar(*car, cars);
  return std::nullopt;
}

std::optional<std::string> RunChoice::start(SceneManager& scenes) const {
  scenes.loadNow(MenuScene);
  // The run passes through the menu scene without showing it, so the ad its
  // main menu asked for on entry does not cover the race.
  if (AdComponent* ad = PublisherSdk::Ad.get())
    if (HouseAds* house = ad->gameObject().GetComponent<HouseAds>()) house->CloseInterstitial();
  applyBeforeLoad();
  scenes.loadNow(RaceScene);
  return applyAfterLoad();
}

void RunChoice::applyBeforeLoad() const {
  MConstants::CurrentGameMode = mode;
  MConstants::CurrentLevelNumber = level;
  // The level menus select the level in the record as well, and the result
  // screen records the stars under that selection.
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (!store || !store->playerData) return;
  if (mode == MConstants::GAME_MODES::LEVEL) store->playerData->currentSelectLevel = level;
  if (mode == MConstants::GAME_MODES::MEGA) store->playerData->currentSelectRaceModeLevel = level;
}

std::optional<std::string> RunChoice::applyAfterLoad() const {
  LevelsManager* levels = LevelsManager::instance.get();
  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  if (!levels || !spawner) return std::string(RaceScene) + " has no level manager or vehicle spawner";
  // Every mode reads its per-level values from the LEVEL list, MEGA its course from both.
  bool levelKnown = levels->currentLevel() &&
                    (mode != MConstants::GAME_MODES::MEGA || LevelsManager::Entry(levels->MegaLevels, level));
  if (!levelKnown) return NoSuchLevel(level);
  if (!car) return std::nullopt;
  if (*car < 1 || *car > static_cast<int>(spawner->selectableVehicles.size()))
    return NoSuchCar(*car, spawner->selectableVehicles.size());
  if (PlayerDataController* store = PlayerDataController::Instance.get(); store && store->playerData)
    store->playerData->CurrentSelectedVehicle = *car;
  else
    spawner->selectedCarIndex = *car - 1;
  return std::nullopt;
}

}  // namespace ca
