/*
 * Hands its object's rigid body over to physics when a collider belonging to a car hits it. Other
 * contacts are ignored, and repeated hits just clear the same flag again.
 */
#include "track/StaticObjectController.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "drive/CarLookup.h"

namespace ca {

CA_REGISTER_COMPONENT(StaticObjectController)

void StaticObjectController::DeclareSchema(SchemaBuilder<StaticObjectController>&) {}

void StaticObjectController::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider || !CarOf(*collision.collider)) return;
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->setIsKinematic(false);
}

}  // namespace ca
