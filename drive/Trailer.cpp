/*
 * Finds the car's body among the trailer's parents and ties the trailer to it through a BallJoint,
 * at Start or on request. Whether it is hitched is not stored: attached() reads it from the joint,
 * which Detach destroys.
 */
#include "drive/Trailer.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Rigidbody.h"

namespace ca {

CA_REGISTER_COMPONENT(Trailer)

void Trailer::DeclareSchema(SchemaBuilder<Trailer>& s) {
  s.field("hitch", &Trailer::hitch).op("Attach", &Trailer::Attach).op("Detach", &Trailer::Detach);
}

void Trailer::Start() { Attach(); }

bool Trailer::attached() const {
  auto* joint = GetComponent<BallJoint>();
  return joint && joint->connectedBody;
}

void Trailer::Attach() {
  Transform* parent = transform().parent();
  // The search starts at the parent, since the trailer has a Rigidbody of its own.
  Rigidbody* car = parent ? parent->gameObject().GetComponentInParent<Rigidbody>() : nullptr;
  if (!GetComponent<Rigidbody>() || !car) {
    Log::Warning("Trailer \"" + gameObject().name + "\" needs a Rigidbody and a car body above it; it is not hitched");
    return;
  }
  auto* joint = GetComponent<BallJoint>();
  // Attaching again reuses the joint and only updates it.
  if (!joint) joint = gameObject().AddComponent<BallJoint>();
  joint->anchor = hitch;
  joint->connectedBody = car;
}

void Trailer::Detach() {
  if (auto* joint = GetComponent<BallJoint>()) GameObject::Destroy(joint);
}

}  // namespace ca
