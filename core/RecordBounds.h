#pragma once
#include <cstddef>

#include "core/PlayerDataSerializeable.h"

namespace ca {

// Reads of a loaded progress record that are safe whatever its file held. A
// file may carry values the game never writes (stars beyond 3, negative gold,
// a car or environment beyond its list, a level beyond the course list); they
// stay in the record as they are, and every part that shows such a value or
// indexes a list by it takes it through here, clamped.
struct RecordBounds {
  static constexpr int kMaxStars = 3;

  // The stars of level `number` (1-based), 0 to 3; 0 for a level the list lacks.
  static int Stars(const PlayerDataSerializeable& p, int number);
  // Gold and cash as shown and as spent from: never below 0.
  static int Gold(const PlayerDataSerializeable& p);
  static int Cash(const PlayerDataSerializeable& p);
  // The list index of the chosen car among `cars` (CurrentSelectedVehicle - 1), and of the environment.
  static size_t CarIndex(const PlayerDataSerializeable& p, size_t cars);
  static size_t EnvironmentIndex(const PlayerDataSerializeable& p, size_t environments);
  // A level number the record holds (current or last unlocked), within 1..levels.
  static int Level(int number, int levels);
  // A balance (gold, cash, experience, rank) after a reward or a price: held
  // at the int limits rather than wrapping, whatever the record held.
  static int Add(int balance, int amount);
  static int Subtract(int balance, int price);
};

}  // namespace ca
