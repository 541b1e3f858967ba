#include "race/FinishGame.h"

#include "drive/CarLookup.h"
#include "engine/base/Log.h"
#include "race/RunOutcome.h"

namespace ca {

CA_REGISTER_COMPONENT(FinishGame)

void FinishGame::DeclareSchema(SchemaBuilder<FinishGame>&) {}

void FinishGame::OnTriggerEnter(Collider& other) {
  // Any car, computer-driven or not; a second car calls it again.
  if (!CarOf(other)) return;
  if (RunOutcome* outcome = RunOutcome::instance.get())
    outcome->GameOverByFinish();
  else
    Log::Error("FinishGame: a car reached the finish but there is no RunOutcome to end the run");
}

}  // namespace ca
