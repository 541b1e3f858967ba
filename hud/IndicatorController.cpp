/*
 * Switches its own object off at Start when the loaded player record has CurrentMode 1; without a
 * record the object stays on.
 */
#include "hud/IndicatorController.h"

#include "core/PlayerDataController.h"
#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(IndicatorController)

void IndicatorController::DeclareSchema(SchemaBuilder<IndicatorController>&) {}

void IndicatorController::Start() {
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (store && store->playerData && store->playerData->CurrentMode == 1) gameObject().SetActive(false);
}

}  // namespace ca
