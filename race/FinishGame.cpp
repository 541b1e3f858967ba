#include "race/FinishGame.h"

#include "engine/base/Log.h"
#include "hud/HudMenuManager.h"
#include "vehicles/CarLookup.h"

namespace ca {

CA_REGISTER_COMPONENT(FinishGame)

void FinishGame::DeclareSchema(SchemaBuilder<FinishGame>&) {}

void FinishGame::OnTriggerEnter(Collider& other) {
  // Any car, computer-driven or not; a second car calls it again.
  if (!CarOf(other)) return;
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    hud->GameOverByFinish();
  else
    Log::Error("FinishGame: a car reached the finish but there is no HUD to end the run");
}

}  // namespace ca
