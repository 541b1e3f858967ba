#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace ca {

// How far round a closed path a point is, from a lap line on it: the path's
// legs and the line's place on them are measured once, so placing every car
// each frame only finds its nearest leg among those near it.
class LapMeter {
 public:
  LapMeter() = default;
  LapMeter(const std::vector<Vector3>& path, Vector3 lapLine);
  // 0 at the lap line up to just below 1 before it again; 0 without a path.
  // `nearLeg`, when given, is where the search starts (the leg found for the
  // same car last time) and gets the leg found; the answer is the same.
  float fraction(Vector3 at, int* nearLeg = nullptr) const;

 private:
  struct Leg {
    Vector3 from, along;  // start and the vector to the next point
    float length = 0, lengthSquared = 0;
    float walked = 0;  // the path's length before the leg
    Vector3 middle;
    float reach = 0;  // from the middle to either end, with room for rounding
  };
  // The distance along the path to the point of it nearest `at`: the first
  // leg (in path order) of the nearest.
  float distanceAlong(Vector3 at, int* nearLeg = nullptr) const;

  std::vector<Leg> legs_;
  // The legs by their middles' x, and those x: the search looks only at legs
  // whose middle is within the widest reach of the best so far along x.
  std::vector<int> byX_;
  std::vector<float> middleX_;
  float widestReach_ = 0;
  float length_ = 0;
  float lineAlong_ = 0;
};

}  // namespace ca
