/*
 * Paints one level control from the progress record and passes its clicks on. Enabling it writes
 * the number and runs RefreshState, which reads the record afresh through MenuRecord, so a later
 * change to the record shows only after another enable or RefreshState call. Click changes nothing
 * here; it hands this control to the level selection's Instance, or logs an error when there is
 * none.
 */
#include "menus/LevelUIController.h"

#include <string>

#include "core/MConstants.h"
#include "core/RecordBounds.h"
#include "engine/base/Log.h"
#include "menus/LevelSelectionMenuManager.h"
#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(LevelUIController)

void LevelUIController::DeclareSchema(SchemaBuilder<LevelUIController>& s) {
  s.field("levelID", &LevelUIController::levelID)
      .field("freeLockedImage", &LevelUIController::freeLockedImage)
      .field("lockImage", &LevelUIController::lockImage)
      .field("levelButton", &LevelUIController::levelButton)
      .field("levelButtonCurrent", &LevelUIController::levelButtonCurrent)
      .field("levelNoText", &LevelUIController::levelNoText)
      .field("starsList", &LevelUIController::starsList)
      .field("starsSpriteList", &LevelUIController::starsSpriteList)
      .op("RefreshState", &LevelUIController::RefreshState)
      .op("Click", &LevelUIController::Click);
}

void LevelUIController::OnEnable() {
  if (levelNoText) levelNoText->text = std::to_string(levelID);
  RefreshState();
}

void LevelUIController::RefreshState() {
  PlayerDataSerializeable* p = MenuRecord::Get("LevelUIController");
  if (!p) return;
  const int L = levelID;
  // Widened: a record may hold the largest int as its last unlocked level.
  const long long U = MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL ? p->LastUnlockedLevel : p->LastUnlockedRaceModeLevel;
  auto show = [](const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
  };
  // With U = 4, level 5 gets freeLockedImage, level 6 and up lockImage, and levels 1 to 4 one of
  // the two buttons, so the four conditions never hold together.
  show(freeLockedImage, L == U + 1);
  show(lockImage, L > U + 1);
  // A selection beyond the list marks the last level, where the level selection starts.
  const int current = RecordBounds::Level(p->currentSelectLevel, static_cast<int>(p->StarsList.size()));
  show(levelButton, L <= U && L != current);
  show(levelButtonCurrent, L <= U && L == current);
  int stars = MenuRecord::Stars(*p, L, "LevelUIController");
  for (size_t i = 0; i < starsList.size(); ++i) {
    // With 2 stars and three images, images 0 and 1 take sprite 0 and image 2 takes sprite 1. An
    // image keeps its sprite when the list is too short.
    size_t look = static_cast<int>(i) < stars ? 0 : 1;
    if (starsList[i] && look < starsSpriteList.size()) starsList[i]->sprite = starsSpriteList[look];
  }
}

void LevelUIController::Click() {
  if (LevelSelectionMenuManager* levels = LevelSelectionMenuManager::Instance.get()) {
    levels->onLevelClick(*this);
  } else {
    Log::Error("LevelUIController: there is no level selection in this scene");
  }
}

}  // namespace ca
