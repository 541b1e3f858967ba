#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class Rigidbody;

// A part broken off a car: it flies and tumbles like any body, and once it
// has lain still (its body asleep) for `restSeconds` it leaves the world; it
// leaves `lifetime` seconds after the break-up at the latest, so a part that
// rocks for ever or rolls away does not stay either. Nothing goes in the
// first seconds the player watches the wreck.
class LoosePart final : public Behaviour {
  CA_COMPONENT(LoosePart)
 public:
  float restSeconds = 5;
  float lifetime = 30;

  void Start() override;
  void FixedUpdate() override;

  float restedFor() const { return rested_; }

 private:
  float rested_ = 0;
  Ref<Rigidbody> body_;  // looked up again only once it is gone
};

}  // namespace ca
