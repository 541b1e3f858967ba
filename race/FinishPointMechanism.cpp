/*
 * Counts laps at a pair of triggers, with one class playing both roles according to
 * isfinishLineCorectChecker. The checker sets a mark on the shared FinishLineController, and the
 * lap line uses that mark up to count one lap in LevelsManager. A player who reaches the line
 * without passing the checker again therefore gains nothing. Opponents are counted at the line
 * alone and need no mark.
 */
#include "race/FinishPointMechanism.h"

#include "drive/AiCarController.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "race/FinishLineController.h"
#include "race/LevelsManager.h"
#include "race/RunOutcome.h"

namespace ca {

CA_REGISTER_COMPONENT(FinishPointMechanism)

void FinishPointMechanism::DeclareSchema(SchemaBuilder<FinishPointMechanism>& s) {
  s.field("isfinishLineCorectChecker", &FinishPointMechanism::isfinishLineCorectChecker)
      .field("hurdle", &FinishPointMechanism::hurdle);
}

void FinishPointMechanism::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("PlayerCollider")) playerCrossed();
  if (other.CompareTag("AICarCollider") && !isfinishLineCorectChecker) opponentCrossed(other);
}

void FinishPointMechanism::playerCrossed() {
  FinishLineController* barrier = FinishLineController::instance.get();
  if (!barrier) {
    Log::Error("FinishPointMechanism " + gameObject().name + ": no finish barrier holds the crossing mark");
    return;
  }
  if (isfinishLineCorectChecker) {
    barrier->isValidFinishLineCrossing = true;
    if (hurdle) hurdle->SetActive(false);
    return;
  }
  if (!barrier->isValidFinishLineCrossing) return;
  // Cleared before the level manager is looked up, so the crossing is used up even when no lap can
  // be counted.
  barrier->isValidFinishLineCrossing = false;
  LevelsManager* levels = LevelsManager::instance.get();
  if (!levels) {
    Log::Error("FinishPointMechanism " + gameObject().name + ": no level manager to count the lap");
    return;
  }
  levels->PlayerLaps += 1;
  // With a limit of 2 and PlayerLaps starting at 0, crossings one and two return here and the
  // third ends the run.
  if (levels->PlayerLaps <= levels->currentLevelsNumbersOfLaps) return;
  // The lap line leaves isPlayerWin as the run has it.
  if (RunOutcome* outcome = RunOutcome::instance.get())
    outcome->GameOver();
  else
    Log::Error("FinishPointMechanism " + gameObject().name + ": the last lap is done but there is no RunOutcome to end the run");
}

void FinishPointMechanism::opponentCrossed(Collider& other) {
  AiCarController* ai = other.gameObject().GetComponentInParent<AiCarController>();
  LevelsManager* levels = LevelsManager::instance.get();
  if (!ai || !levels) return;
  ai->currentLap += 1;
  if (ai->currentLap > levels->currentLevelsNumbersOfLaps) ai->inBrakeZone = true;
}

}  // namespace ca
