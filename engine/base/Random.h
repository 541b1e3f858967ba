#pragma once
#include <cstdint>

namespace ca {

// The engine's uniform generator (xoshiro128**), the same on every platform,
// so a seeded run repeats exactly.
class Random {
 public:
  static void InitState(uint32_t seed);
  // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float value();

 private:
  static uint32_t next();
};

}  // namespace ca
