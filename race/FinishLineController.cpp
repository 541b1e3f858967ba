#include "race/FinishLineController.h"

#include "core/MConstants.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"
#include "track/ExplosionController.h"

namespace ca {

CA_REGISTER_COMPONENT(FinishLineController)

void FinishLineController::DeclareSchema(SchemaBuilder<FinishLineController>& s) {
  s.field("isValidFinishLineCrossing", &FinishLineController::isValidFinishLineCrossing)
      .field("cylinder", &FinishLineController::cylinder)
      .op("gameOver", &FinishLineController::gameOver);
}

void FinishLineController::Awake() { instance = this; }

void FinishLineController::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("PlayerCollider") || isValidFinishLineCrossing) return;
  // The loss is reported later even if the run ends otherwise meanwhile.
  if (ExplosionController* explosion = GameObject::FindObjectOfType<ExplosionController>()) {
    explosion->Explode();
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
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    hud->GameOver();
  else
    Log::Error("FinishLineController: no HUD to end the run");
}

}  // namespace ca
