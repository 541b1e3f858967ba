#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "vehicles/Hazard.h"

namespace ca {

// On an obstacle's moving part (a punch's fist, a hammer's head): the
// player's car touching it takes a hit through the race's CarDamage. The
// autopilot sees it as a hazard; a punch's goal is as far as it reaches.
class ObstacleHit : public Behaviour, public Hazard {
  CA_COMPONENT(ObstacleHit)
 public:
  void OnCollisionEnter(const Collision& collision) override;
  GameObject& hazardObject() override { return gameObject(); }
  std::optional<Vector3> farthestReach() const override;
};

}  // namespace ca
