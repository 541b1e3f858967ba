#include "race/ReadyToGO.h"

#include "core/MConstants.h"
#include "engine/base/Log.h"
#include "race/LevelsManager.h"

namespace ca {

CA_REGISTER_COMPONENT(ReadyToGO)

void ReadyToGO::DeclareSchema(SchemaBuilder<ReadyToGO>& s) {
  s.field("TextArray", &ReadyToGO::TextArray)
      .field("blackImage", &ReadyToGO::blackImage)
      .field("rcMobileButton", &ReadyToGO::rcMobileButton)
      .field("MissionInfo", &ReadyToGO::MissionInfo)
      .op("StartGame", &ReadyToGO::StartGame);
}

void ReadyToGO::Start() {
  if (rcMobileButton) {
    rcMobileButton->HideControls();
    rcMobileButton->setEnabled(false);
  } else {
    Log::Error("ReadyToGO: rcMobileButton is not set; the driving controls stay as they are");
  }
  LevelsManager* levels = LevelsManager::instance.get();
  if (!levels) Log::Error("ReadyToGO: no level manager in the scene; the run starts without a story camera");
  if (!levels || !levels->ShowStoryCamera()) {
    StartGame();
    return;
  }
  MConstants::isGameStarted = false;
  if (MissionInfo) MissionInfo->SetActive(true);
  Invoke("StartGame", StoryCameraSeconds);
}

void ReadyToGO::StartGame() {
  // Once: the "START NOW" control may release the run before the story
  // camera's time is up, and the pending release must not run it again.
  if (released_) return;
  released_ = true;
  CancelInvoke("StartGame");
  // All in one step, so the black overlay is never drawn.
  MConstants::isGameStarted = true;
  if (MissionInfo) MissionInfo->SetActive(false);
  if (LevelsManager* levels = LevelsManager::instance.get()) levels->HideStoryCamera();
  if (blackImage) blackImage->SetActive(true);
  for (const Ref<GameObject>& text : TextArray)
    if (text) text->SetActive(false);
  if (rcMobileButton) {
    rcMobileButton->setEnabled(true);
    rcMobileButton->ShowControls();
  }
  if (blackImage) blackImage->SetActive(false);
}

}  // namespace ca
