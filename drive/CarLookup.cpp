/*
 * Reads the car from the root of a collider's object, so colliders at any depth lead to one
 * controller.
 */
#include "drive/CarLookup.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace ca {

CarController* CarOf(const Collider& collider) {
  return collider.transform().root()->gameObject().GetComponent<CarController>();
}

bool IsPlayersCar(const CarController& car) { return car.canControl && !car.AIController; }

}  // namespace ca
