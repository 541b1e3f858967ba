/*
 * Keeps one level's opponents and intro cameras, and steps through them as the intro proceeds.
 * ActiveCamera shows one camera at a time; DeActiveCameras hides them all and queues one
 * activeCars call per opponent. Those calls carry no argument, so the member index remembers whose
 * turn it is.
 */
#include "race/Level.h"

#include "core/PlayerDataController.h"
#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(Level)

void Level::DeclareSchema(SchemaBuilder<Level>& s) {
  s.field("smartCarList", &Level::smartCarList)
      .field("LastKnownPosition", &Level::LastKnownPosition)
      .field("CamerasList", &Level::CamerasList)
      .field("isTimedMission", &Level::isTimedMission)
      .field("isSurvivalMission", &Level::isSurvivalMission)
      .field("time", &Level::time)
      .field("storyCamera", &Level::storyCamera)
      .op("ActiveCamera", &Level::ActiveCamera)
      .op("DeActiveCameras", &Level::DeActiveCameras)
      .op("activeCars", &Level::activeCars);
}

void Level::OnEnable() {
  // Opponents wait switched off until the intro (DeActiveCameras) sends them.
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (!store || !store->playerData || store->playerData->CurrentMode != 1) return;
  for (const Ref<AiCarController>& car : smartCarList)
    if (car) car->gameObject().SetActive(false);
}

void Level::hideCameras() {
  for (const Ref<GameObject>& camera : CamerasList)
    if (camera) camera->SetActive(false);
}

void Level::ActiveCamera(int cameraNumber) {
  hideCameras();
  // The other cameras are already hidden by now, so a bad number or an empty entry leaves no intro
  // camera showing.
  if (cameraNumber < 1 || cameraNumber > static_cast<int>(CamerasList.size()) || !CamerasList[cameraNumber - 1]) {
    Log::Warning("Level " + gameObject().name + ": no intro camera " + std::to_string(cameraNumber));
    return;
  }
  CamerasList[cameraNumber - 1]->SetActive(true);
}

void Level::DeActiveCameras() {
  hideCameras();
  // Three opponents get calls at 0, 1.5 and 3 seconds.
  for (size_t j = 0; j < smartCarList.size(); ++j) Invoke("activeCars", static_cast<float>(j) * 1.5f);
}

void Level::activeCars() {
  if (index >= static_cast<int>(smartCarList.size())) {
    Log::Warning("Level " + gameObject().name + ": every opponent is already switched on");
    return;
  }
  if (const Ref<AiCarController>& car = smartCarList[index]) car->setEnabled(true);
  // Advances past an empty entry too, keeping index in step with the queued calls.
  ++index;
}

}  // namespace ca
