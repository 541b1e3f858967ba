#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class CarController;

// The race scene's wiring of hits to the HUD's health: each hard impact of
// the player's car (as its car controller counts them) and each knock from
// an obstacle (ObstacleHit) costs one hit through doDamage; a car that
// breaks apart loses the rest. Hits closer together than `hitInterval`
// count once, so one crash that bounces the car about, or an obstacle's
// knock that is also a hard impact, costs one hit. Nothing counts before
// the start or after the end of the run.
class CarDamage : public Behaviour {
  CA_COMPONENT(CarDamage)
 public:
  static inline Ref<CarDamage> instance;

  float minImpactSpeed = 10;  // m/s of speed change: softer hard impacts cost nothing
  float hitInterval = 1;      // seconds of game time

  void Awake() override;
  void FixedUpdate() override;
  // One hit on the player's car, unless one was counted just before.
  void Hit();

 private:
  bool running() const;
  Ref<CarController> car_;  // the car whose impacts are counted
  int impactsSeen_ = 0;
  float lastHit_ = -1e9f;
};

}  // namespace ca
