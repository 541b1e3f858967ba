/*
 * Passes a car's entry into this trigger on to the linked punch; without a punch, or for a
 * collider of no car, nothing happens.
 */
#include "track/ManualPunchController.h"

#include "engine/object/GameObject.h"
#include "drive/CarLookup.h"

namespace ca {

CA_REGISTER_COMPONENT(ManualPunchController)

void ManualPunchController::DeclareSchema(SchemaBuilder<ManualPunchController>& s) {
  s.field("punchController", &ManualPunchController::punchController);
}

void ManualPunchController::OnTriggerEnter(Collider& other) {
  if (punchController && CarOf(other)) punchController->ManualMoveForward();
}

}  // namespace ca
