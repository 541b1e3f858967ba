/*
 * Moves the target between two points by tweens that name the method to call next. The automatic
 * pair, moveForward and moveBack, name each other and so keep the cycle going from Start. The
 * manual pair runs once per call of ManualMoveForward.
 */
#include "track/PunchController.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"

namespace ca {

CA_REGISTER_COMPONENT(PunchController)

void PunchController::DeclareSchema(SchemaBuilder<PunchController>& s) {
  s.field("target", &PunchController::target)
      .field("startPos", &PunchController::startPos)
      .field("endPos", &PunchController::endPos)
      .field("Speed", &PunchController::Speed)
      .field("startEaseType", &PunchController::startEaseType)
      .field("endEaseType", &PunchController::endEaseType)
      .field("startWait", &PunchController::startWait)
      .field("isManualPunchController", &PunchController::isManualPunchController)
      .op("moveForward", &PunchController::moveForward)
      .op("moveBack", &PunchController::moveBack)
      .op("ManualMoveForward", &PunchController::ManualMoveForward)
      .op("ManualMoveBack", &PunchController::ManualMoveBack);
}

// The target is tested first, so the log names it when both are missing. On false the caller
// starts no tween, and with it the chain of moves ends.
bool PunchController::ready(const Ref<Transform>& goal) const {
  if (target && goal) return true;
  Log::Error("PunchController " + gameObject().name + ": " + (target ? "a goal position" : "the target") + " is not set");
  return false;
}

void PunchController::Start() {
  if (!isManualPunchController) Invoke("moveForward", startWait);
}

void PunchController::moveForward() {
  // The rest comes before the move, so with startWait 1 the first punch leaves 3 s after Start.
  // With Speed 1.5 a full cycle takes 2 + 1.5 + 0.5 = 4 s.
  if (ready(endPos)) Tween::MoveTo(*target, *endPos, Speed, startEaseType, RestSeconds, "moveBack");
}

void PunchController::moveBack() {
  if (ready(startPos)) Tween::MoveTo(*target, *startPos, Speed / 3, endEaseType, 0, "moveForward");
}

void PunchController::ManualMoveForward() {
  if (ready(endPos)) Tween::MoveTo(*target, *endPos, ManualPunchSeconds, startEaseType, 0, "ManualMoveBack");
}

void PunchController::ManualMoveBack() {
  // Names no next method, so the target stays at startPos until the next manual punch.
  if (ready(startPos)) Tween::MoveTo(*target, *startPos, Speed / 3, endEaseType);
}

}  // namespace ca
