/*
 * Turns a collision with the player's car into a hit on the shared CarDamage, and separately
 * reports how far the obstacle can reach.
 */
#include "track/ObstacleHit.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "hud/CarDamage.h"
#include "track/PunchController.h"
#include "drive/CarLookup.h"

namespace ca {

CA_REGISTER_COMPONENT(ObstacleHit)

void ObstacleHit::DeclareSchema(SchemaBuilder<ObstacleHit>&) {}

void ObstacleHit::OnCollisionEnter(const Collision& collision) {
  CarController* car = collision.collider ? CarOf(*collision.collider) : nullptr;
  if (!car || !IsPlayersCar(*car)) return;
  if (CarDamage* damage = CarDamage::instance.get()) damage->Hit();
}

std::optional<Vector3> ObstacleHit::farthestReach() const {
  auto* punch = GetComponent<PunchController>();
  // An obstacle without a punch or without its endPos has no goal to report, so callers must
  // expect an empty result.
  if (!punch || !punch->endPos) return std::nullopt;
  return punch->endPos->position();
}

}  // namespace ca
