/*
 * Passes a race along a chain of trigger objects, one link at a time. At start each link disables
 * its successor's trigger, and the player's entry into a live link either opens the successor or
 * completes the level. The links keep no shared state themselves: the guide target and reset point
 * live in CheckPointController, and the green material comes from LevelsManager. When either of
 * those is absent, its part is skipped and the chain still advances.
 */
#include "race/CheckPoint.h"

#include "drive/CarLookup.h"
#include "drive/ChaseCamera.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "race/CheckPointController.h"
#include "race/LevelsManager.h"
#include "race/RunOutcome.h"

namespace ca {

CA_REGISTER_COMPONENT(CheckPoint)

void CheckPoint::DeclareSchema(SchemaBuilder<CheckPoint>& s) {
  s.field("nextPoint", &CheckPoint::nextPoint)
      .field("InnerNextPoint", &CheckPoint::InnerNextPoint)
      .field("isFinishPoint", &CheckPoint::isFinishPoint)
      .field("isStartPoint", &CheckPoint::isStartPoint)
      .field("target", &CheckPoint::target);
}

// Gives null when the object has neither collider; both callers then leave the trigger alone.
Collider* CheckPoint::TriggerOf(GameObject& point) {
  if (auto* sphere = point.GetComponent<SphereCollider>()) return sphere;
  return point.GetComponent<BoxCollider>();
}

void CheckPoint::PaintGreen(GameObject& point) {
  LevelsManager* levels = LevelsManager::instance.get();
  MeshRenderer* renderer = point.GetComponent<MeshRenderer>();
  if (levels && renderer) renderer->material = levels->greenCheckPointMaterial;
}

void CheckPoint::Start() {
  // Each checkpoint switches its successor's trigger off, so only the chain's
  // first one is live.
  if (nextPoint && !isFinishPoint) {
    // Only the collider goes off; the object stays active. A finish point is left out because its
    // nextPoint is something to show, not a link.
    if (Collider* trigger = TriggerOf(*nextPoint)) trigger->setEnabled(false);
  }
  // The first link has no predecessor to aim the guide at it or paint it, so it does both itself.
  if (isStartPoint) {
    if (CheckPointController* controller = CheckPointController::instance.get())
      controller->targetCheckPoint = target;
    else
      Log::Error("CheckPoint " + gameObject().name + ": no checkpoint controller for the guide target");
    PaintGreen(gameObject());
  }
}

void CheckPoint::OnTriggerEnter(Collider& other) {
  // The chain guides the player: a rival driving the same ring must not move
  // the guide target on or fire the finish.
  if (CarController* car = CarOf(other)) {
    if (!IsPlayersCar(*car)) return;
  } else if (!other.CompareTag("Player") && !other.CompareTag("PlayerCollider")) {
    return;
  }
  if (isFinishPoint)
    finish();
  else
    openNext();
  // Runs after either branch, so the reset point is the link just passed while the guide target
  // already belongs to the next one.
  if (CheckPointController* controller = CheckPointController::instance.get()) controller->resetPoint = target;
  // Switching the object off makes a pass count once, even if the car has several colliders or
  // drives back.
  gameObject().SetActive(false);
}

void CheckPoint::finish() {
  if (nextPoint) nextPoint->SetActive(true);
  if (RunOutcome* outcome = RunOutcome::instance.get())
    outcome->GameComplete();
  else
    Log::Error("CheckPoint " + gameObject().name + ": finish reached but there is no RunOutcome to complete the level");
  if (ChaseCamera* chase = ChaseCamera::instance.get(); chase && chase->camera) chase->camera->setEnabled(false);
}

void CheckPoint::openNext() {
  CheckPointController* controller = CheckPointController::instance.get();
  if (nextPoint) {
    // The trigger goes live before the CheckPoint lookup, so a successor without that component
    // still gets its trigger and paint.
    if (Collider* trigger = TriggerOf(*nextPoint)) trigger->setEnabled(true);
    if (CheckPoint* next = nextPoint->GetComponent<CheckPoint>()) {
      if (controller) controller->targetCheckPoint = next->target;
    } else {
      Log::Error("CheckPoint " + gameObject().name + ": nextPoint \"" + nextPoint->name +
                 "\" has no CheckPoint; the guide target stays");
    }
    PaintGreen(*nextPoint);
    if (InnerNextPoint) PaintGreen(*InnerNextPoint);
  }
  if (controller) controller->PlayPickSound();
}

}  // namespace ca
