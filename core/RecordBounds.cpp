/*
 * Narrows numbers to a usable range on the way out, by value, so the record passed in stays
 * untouched. List positions go through IndexOf and balance arithmetic through Held, which brings a
 * wider sum back into int.
 */
#include "core/RecordBounds.h"

#include <algorithm>
#include <limits>

namespace ca {
namespace {

// A 1-based number as an index into a list of `size`; 0 for an empty list.
size_t IndexOf(int number, size_t size) {
  // Without this test, 0 or a negative number would turn into a huge size_t and pick the last
  // entry. Number 9 of 5 gives min(8, 4) = 4.
  if (size == 0 || number <= 1) return 0;
  return std::min(static_cast<size_t>(number) - 1, size - 1);
}

}  // namespace

int RecordBounds::Stars(const PlayerDataSerializeable& p, int number) {
  if (number < 1 || static_cast<size_t>(number) > p.StarsList.size()) return 0;
  return std::clamp(p.StarsList[static_cast<size_t>(number) - 1], 0, kMaxStars);
}

int RecordBounds::Gold(const PlayerDataSerializeable& p) { return std::max(0, p.PlayerGold); }

int RecordBounds::Cash(const PlayerDataSerializeable& p) { return std::max(0, p.PlayerCash); }

size_t RecordBounds::CarIndex(const PlayerDataSerializeable& p, size_t cars) { return IndexOf(p.CurrentSelectedVehicle, cars); }

size_t RecordBounds::EnvironmentIndex(const PlayerDataSerializeable& p, size_t environments) {
  return IndexOf(p.CurrentEnvironment, environments);
}

// The inner max keeps clamp's upper bound at 1 or more, as clamp is undefined for bounds that
// cross.
int RecordBounds::Level(int number, int levels) { return std::clamp(number, 1, std::max(1, levels)); }

namespace {
int Held(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int RecordBounds::Add(int balance, int amount) { return Held(static_cast<long long>(balance) + amount); }

int RecordBounds::Subtract(int balance, int price) { return Held(static_cast<long long>(balance) - price); }

}  // namespace ca
