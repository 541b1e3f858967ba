#include "race/FinishLineController.h"

#include "core/MConstants.h"
#include "engine/base/Log.h"
#include "engine/object/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "race/RunOutcome.h"

namespace ca {

CA_REGISTER_COMPONENT(FinishLineController)

void FinishLineController::DeclareSchema(SchemaBuilder<FinishLineController>& s) {
  s.field("isValidFinishLineCrossing", &FinishLineController::isValidFinishLineCrossing)
      .field("cylinder", &FinishLineController::cylinder)
      .op("gameOver", &FinishLineController::gameOver);
}

namespace {

// The explosion effect is a track object, above the race in the layers: the
// barrier finds the first one by its type's name and sets it off by the
// operation's name, as a scene's wiring would.
const OperationInfo* Explosion(Component*& effect) {
  for (Component* c : GameObject::FindObjectsOfType<Component>())
    if (c->typeInfo().name == "ExplosionController") {
      effect = c;
      return c->typeInfo().operation("Explode");
    }
  return nullptr;
}

}  // namespace

void FinishLineController::Awake() { instance.claim(*this); }

void FinishLineController::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("PlayerCollider") || isValidFinishLineCrossing) return;
  // The loss is reported later even if the run ends otherwise meanwhile.
  Component* effect = nullptr;
  if (const OperationInfo* explode = Explosion(effect)) {
    explode->call(*effect, std::nullopt);
    MConstants::isPlayerWin = false;
    Invoke("gameOver", LossDelayWithExplosion);
  } else {
    MConstants::isPlayerWin = false;
    Invoke("gameOver", LossDelay);
  }
}

void FinishLineController::OnTriggerStay(Collider& other) {
  if (!other.CompareTag("PlayerCollider") || !(Time::time > enterTime + 3) || !isValidFinishLineCrossing) return;
  if (cylinder) cylinder->SetActive(false);
}

void FinishLineController::gameOver() {
  if (RunOutcome* outcome = RunOutcome::instance.get())
    outcome->GameOver();
  else
    Log::Error("FinishLineController: no RunOutcome to end the run");
}

}  // namespace ca
