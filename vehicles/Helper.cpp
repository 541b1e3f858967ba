/*
 * Each frame takes the current target from the checkpoint controller, levels the arrow, then
 * either aims it or, when close enough, disables its mesh.
 */
#include "vehicles/Helper.h"

#include "core/MConstants.h"
#include "engine/render/MeshRenderer.h"
#include "race/CheckPointController.h"

namespace ca {

CA_REGISTER_COMPONENT(Helper)

void Helper::DeclareSchema(SchemaBuilder<Helper>& s) { s.field("DistanceToHide", &Helper::DistanceToHide); }

void Helper::Update() {
  CheckPointController* checkpoints = CheckPointController::instance.get();
  if (!checkpoints) return;
  // There is no return here, so the rest of this update still runs once.
  if (MConstants::isGameOver || MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE) gameObject().SetActive(false);
  target_ = checkpoints->targetCheckPoint;
  // Drops the tilt that the last LookAt left.
  transform().setRotation(Quaternion::Euler(0, transform().eulerAngles().y, 0));
  if (!target_) return;
  Vector3 to = target_->transform().position();
  if (Vector3::Distance(transform().position(), to) <= DistanceToHide) {
    if (auto* drawing = gameObject().GetComponentInChildren<MeshRenderer>()) drawing->setEnabled(false);
  } else {
    transform().LookAt(to);
  }
}

}  // namespace ca
