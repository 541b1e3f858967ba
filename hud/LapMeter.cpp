#include "hud/LapMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ca {

LapMeter::LapMeter(const std::vector<Vector3>& path, Vector3 lapLine) {
  if (path.size() < 2) return;
  float walked = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    Leg leg;
    leg.from = path[i];
    leg.along = path[(i + 1) % path.size()] - path[i];
    leg.length = leg.along.magnitude();
    leg.lengthSquared = leg.length * leg.length;
    leg.walked = walked;
    walked += leg.length;
    legs_.push_back(leg);
  }
  length_ = walked;
  lineAlong_ = distanceAlong(lapLine);
}

float LapMeter::distanceAlong(Vector3 at) const {
  float best = std::numeric_limits<float>::max(), bestAlong = 0;
  for (const Leg& leg : legs_) {
    float t = leg.length > 1e-4f ? std::clamp(Vector3::Dot(at - leg.from, leg.along) / leg.lengthSquared, 0.0f, 1.0f) : 0.0f;
    float dist = (leg.from + leg.along * t - at).sqrMagnitude();
    if (dist < best) {
      best = dist;
      bestAlong = leg.walked + t * leg.length;
    }
  }
  return bestAlong;
}

float LapMeter::fraction(Vector3 at) const {
  if (legs_.empty() || length_ <= 0) return 0;
  float along = distanceAlong(at) - lineAlong_;
  if (along < 0) along += length_;
  return std::min(along / length_, std::nextafter(1.0f, 0.0f));
}

}  // namespace ca
