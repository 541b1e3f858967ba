/*
 * Removes a broken-off part by two independent routes: a delayed Destroy set in Start, and a count
 * of sleeping time in FixedUpdate.
 */
#include "drive/LoosePart.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(LoosePart)

void LoosePart::DeclareSchema(SchemaBuilder<LoosePart>& s) {
  s.field("restSeconds", &LoosePart::restSeconds).field("lifetime", &LoosePart::lifetime);
}

void LoosePart::Start() {
  if (lifetime > 0 && std::isfinite(lifetime)) GameObject::Destroy(&gameObject(), lifetime);
}

void LoosePart::FixedUpdate() {
  if (!body_) body_ = GetComponent<Rigidbody>();
  Rigidbody* body = body_.get();
  // Any step awake, or without a body, starts the count again from 0.
  rested_ = body && body->IsSleeping() ? rested_ + Time::fixedDeltaTime : 0;
  if (rested_ >= restSeconds) GameObject::Destroy(&gameObject());
}

}  // namespace ca
