/*
 * Looks up the rigid body for an opponent's skid marks through its carController reference. An
 * unset reference and a car without a body end alike: an error is logged and the caller gets null.
 */
#include "vehicles/AiWheelSkidSource.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(AiWheelSkidSource)

void AiWheelSkidSource::DeclareSchema(SchemaBuilder<AiWheelSkidSource>& s) {
  DeclareShared(s);
  s.field("carController", &AiWheelSkidSource::carController);
}

Rigidbody* AiWheelSkidSource::findBody() {
  Rigidbody* body = carController ? carController->GetComponent<Rigidbody>() : nullptr;
  if (!body) Log::Error("AiWheelSkidSource on \"" + gameObject().name + "\": its opponent has no Rigidbody; marks stand still");
  return body;
}

}  // namespace ca
