#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A time-check zone: the player's car entering it shows the HUD's add-time
// prompt; the zone hides itself and comes back 10 seconds later.
class TimerCheck : public Behaviour {
  CA_COMPONENT(TimerCheck)
 public:
  static constexpr float ReturnSeconds = 10.0f;

  void OnTriggerEnter(Collider& other) override;
  void reactiveObject();
};

}  // namespace ca
