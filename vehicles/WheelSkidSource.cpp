/*
 * Finds the rigid body for the shared skid code on the vehicle object; a missing vehicle or body
 * is logged and yields null.
 */
#include "vehicles/WheelSkidSource.h"

#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(WheelSkidSource)

void WheelSkidSource::DeclareSchema(SchemaBuilder<WheelSkidSource>& s) {
  DeclareShared(s);
  s.field("vehicle", &WheelSkidSource::vehicle);
}

Rigidbody* WheelSkidSource::findBody() {
  Rigidbody* body = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr;
  if (!body) Log::Error("WheelSkidSource on \"" + gameObject().name + "\": its vehicle has no Rigidbody; marks stand still");
  return body;
}

}  // namespace ca
