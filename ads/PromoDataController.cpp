/*
 * Fills playerData with the promotion list, either from the saved file or from the PromoData
 * component on defaultPlayerDataObject. Load decides between the two, and the defaults path ends
 * by saving what it built, so a later Load can read it back.
 */
#include "ads/PromoDataController.h"

#include "core/save/RecordFile.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"

namespace ca {

CA_REGISTER_COMPONENT(PromoDataController)

void PromoDataController::DeclareSchema(SchemaBuilder<PromoDataController>& s) {
  s.field("defaultPlayerDataObject", &PromoDataController::defaultPlayerDataObject).op("Save", &PromoDataController::Save);
}

PromoDataController::PromoDataController() : RecordStore("/Promodata.Gd", "promotion store", "promotion list") {}

void PromoDataController::Load() {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link still counts as present and
  // goes on to the reader. The error code keeps a failed lookup from throwing.
  if (!std::filesystem::exists(std::filesystem::symlink_status(savePath(), ec))) {
    buildDefaults();
    return;
  }
  Log::Info("Path " + DataFolder::persistentDataPath() + fileName());
  // Read into a separate list, so playerData is replaced only after a complete load.
  auto list = std::make_shared<PromoDataSrialized>();
  if (save::RecordFile::Load(savePath(), *list) != save::LoadResult::Loaded) {
    buildDefaults();  // an unreadable file was logged and kept aside
    return;
  }
  playerData = std::move(list);
}

void PromoDataController::buildDefaults() {
  playerData = std::make_shared<PromoDataSrialized>();
  PromoData* d = defaultPlayerDataObject ? defaultPlayerDataObject->GetComponent<PromoData>() : nullptr;
  if (!d) Log::Error("PromoDataController on \"" + gameObject().name + "\" has no defaultPlayerDataObject with a PromoData; the list starts empty");
  for (size_t i = 0; d && i < d->PromoListList.size(); ++i) {
    const PromoDataScript* game = d->PromoListList[i].get();
    if (!game) {
      Log::Error("PromoData.PromoListList entry " + std::to_string(i) + " is empty; that game is left out");
      continue;
    }
    // Copies the values out of the scene component, so later clicks change the stored list and not
    // the scene's defaults.
    playerData->PromoListList.push_back({game->Id, game->gameLink, game->isPromoClicked});
  }
  Save();
}

}  // namespace ca
