/*
 * Loads the progress record, or builds it from the scene's defaults when the file is missing or
 * unreadable. A loaded record only has its star list lengthened in memory; a freshly built one is
 * saved at once. Both paths get the defaults through one lookup that may return null, and the
 * state dump reads whatever record the current store holds.
 */
#include "core/PlayerDataController.h"

#include <nlohmann/json.hpp>

#include "core/save/RecordFile.h"
#include "core/save/SaveCodec.h"
#include "engine/base/Log.h"
#include "engine/platform/StateDump.h"

namespace ca {

CA_REGISTER_COMPONENT(PlayerDataController)

void PlayerDataController::DeclareSchema(SchemaBuilder<PlayerDataController>& s) {
  s.field("defaultPlayerDataObject", &PlayerDataController::defaultPlayerDataObject)
      .op("Save", &PlayerDataController::Save);
}

namespace {
// The record as the save tool prints it; null before a store woke.
[[maybe_unused]] const bool dumpRegistered = (StateDump::Add("playerData",
                                                             []() -> nlohmann::json {
                                                               PlayerDataController* store = PlayerDataController::Instance.get();
                                                               if (!store || !store->playerData) return nullptr;
                                                               return nlohmann::json(save::SaveCodec::ToJson(*store->playerData));
                                                             }),
                                              true);
}  // namespace

PlayerDataController::PlayerDataController() : RecordStore("/GameState.Gd", "progress store", "progress record") {}

void PlayerDataController::Load() {
  // Read into a fresh record, so playerData is replaced only after a complete load and a partly
  // filled one is dropped.
  auto record = std::make_shared<PlayerDataSerializeable>();
  switch (save::RecordFile::Load(savePath(), *record)) {
    case save::LoadResult::Loaded:
      playerData = std::move(record);
      HandleIncreamentData();
      break;
    case save::LoadResult::Missing:
      Log::Info("no progress saved yet at " + savePath().string() + "; starting from the default data");
      LoadSaveDeafultData();
      break;
    case save::LoadResult::Unreadable:  // logged and kept aside
      LoadSaveDeafultData();
      break;
  }
}

void PlayerDataController::LoadSaveDeafultData() {
  playerData = std::make_shared<PlayerDataSerializeable>();
  PlayerDataSerializeable& p = *playerData;
  // Without defaults the record keeps its own initial values, such as 10000 gold, and empty lists,
  // and is still saved below.
  if (PlayerData* d = defaults()) {
    p.PlayerCash = d->PlayerCash;
    p.PlayerGold = d->PlayerGold;
    // A negative TotalLevels is clamped before the cast; -1 as size_t would ask for an enormous
    // list.
    p.StarsList.assign(static_cast<size_t>(std::max(0, d->TotalLevels)), 0);
    for (size_t i = 0; i < d->CarsList.size(); ++i) {
      const DataContainerCar* c = d->CarsList[i].get();
      if (!c) {
        Log::Error("PlayerData.CarsList entry " + std::to_string(i) + " is empty; that default car is left out");
        continue;
      }
      // The values are matched by position, so they must follow PlayerCar's member order; swapping
      // two of the same type would still compile.
      p.CarsList.push_back({c->ID, c->UnlockPrice, c->UpgradePrice, c->UpgradeLevel, c->Speed, c->Acceleration,
                            c->Control, c->N2O, c->isLocked, c->isFullyUpgraded});
    }
    for (size_t i = 0; i < d->envioronmentList.size(); ++i) {
      const PlayerEnvironmentDefaultData* e = d->envioronmentList[i].get();
      if (!e) {
        Log::Error("PlayerData.envioronmentList entry " + std::to_string(i) + " is empty; that default environment is left out");
        continue;
      }
      p.envioronmentList.push_back({e->ID, e->UnlockPrice, e->isLocked});
    }
  }
  Save();
}

// Only ever lengthens the list: 15 entries with TotalLevels 20 gain five zeros, while a list
// longer than TotalLevels keeps its stars.
void PlayerDataController::HandleIncreamentData() {
  PlayerData* d = defaults();
  if (!d || !playerData) return;
  while (playerData->StarsList.size() < static_cast<size_t>(std::max(0, d->TotalLevels))) playerData->StarsList.push_back(0);
}

// Null covers both an unset reference and an object without a PlayerData; callers must check for
// it.
PlayerData* PlayerDataController::defaults() const {
  PlayerData* d = defaultPlayerDataObject ? defaultPlayerDataObject->GetComponent<PlayerData>() : nullptr;
  if (!d)
    Log::Error("PlayerDataController on \"" + gameObject().name +
               "\" has no defaultPlayerDataObject with a PlayerData; the record gets no cars, environments or levels");
  return d;
}

}  // namespace ca
