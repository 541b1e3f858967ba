/*
 * Starts the linked ramp's film for a collider tagged PlayerCollider; SwitchCamera ignores the
 * call while a film is running.
 */
#include "track/RampTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace ca {

CA_REGISTER_COMPONENT(RampTrigger)

void RampTrigger::DeclareSchema(SchemaBuilder<RampTrigger>& s) { s.field("ramp", &RampTrigger::ramp); }

void RampTrigger::OnTriggerEnter(Collider& other) {
  if (ramp && other.CompareTag("PlayerCollider")) ramp->SwitchCamera(other.gameObject());
}

}  // namespace ca
