#pragma once
#include "drive/CarController.h"

namespace ca {

class Collider;

// A collider belongs to a car when the root of its object carries a car
// controller (any car: the player's or a computer driver's).
CarController* CarOf(const Collider& collider);

// The player's car: player input drives it and no computer driver does.
bool IsPlayersCar(const CarController& car);

}  // namespace ca
