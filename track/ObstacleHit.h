#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// On an obstacle's moving part (a punch's fist, a hammer's head): the
// player's car touching it takes a hit through the race's CarDamage.
class ObstacleHit : public Behaviour {
  CA_COMPONENT(ObstacleHit)
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ca
