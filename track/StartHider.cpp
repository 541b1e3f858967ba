/*
 * Deactivates its own object when a collider tagged PlayerCollider enters its trigger; other
 * colliders leave it alone.
 */
#include "track/StartHider.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace ca {

CA_REGISTER_COMPONENT(StartHider)

void StartHider::DeclareSchema(SchemaBuilder<StartHider>&) {}

void StartHider::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("PlayerCollider")) gameObject().SetActive(false);
}

}  // namespace ca
