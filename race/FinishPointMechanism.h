#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Half of a lap line pair: the checker marks the player's crossing valid; the
// line counts a lap for a valid crossing and ends the run after the last one.
// The line also counts opponents' laps and brakes each one after its last.
class FinishPointMechanism : public Behaviour {
  CA_COMPONENT(FinishPointMechanism)
 public:
  bool isfinishLineCorectChecker = false;  // true: the checker; false: the lap line
  Ref<GameObject> hurdle;                  // removed when the player passes the checker

  void OnTriggerEnter(Collider& other) override;

 private:
  void playerCrossed();
  void opponentCrossed(Collider& other);
};

}  // namespace ca
