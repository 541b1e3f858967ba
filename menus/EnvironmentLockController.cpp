/*
 * Brings one environment control in line with the record each time it is enabled. It only ever
 * hides the overlay and never shows it again.
 */
#include "menus/EnvironmentLockController.h"

#include <string>

#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(EnvironmentLockController)

void EnvironmentLockController::DeclareSchema(SchemaBuilder<EnvironmentLockController>& s) {
  s.field("EnvironmentId", &EnvironmentLockController::EnvironmentId)
      .field("lockOverLay", &EnvironmentLockController::lockOverLay)
      .field("priceText", &EnvironmentLockController::priceText);
}

void EnvironmentLockController::OnEnable() {
  PlayerDataSerializeable* p = MenuRecord::Get("EnvironmentLockController");
  if (!p) return;
  if (PlayerEnvironment* e = MenuRecord::Environment(*p, EnvironmentId, "EnvironmentLockController"); e && priceText)
    priceText->text = std::to_string(e->UnlockPrice);
  // Matches the ID itself instead of relying on the entry found above, so the overlay goes only
  // for an unlocked entry with exactly this number.
  for (const PlayerEnvironment& e : p->envioronmentList)
    if (e.ID == EnvironmentId && !e.isLocked && lockOverLay) lockOverLay->SetActive(false);
}

}  // namespace ca
