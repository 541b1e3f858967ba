#include "hud/LapMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ca {

namespace {

// Room for rounding when a leg is passed by without measuring it: metres, and
// a share of the coordinates' size.
constexpr float kSlack = 0.05f;
constexpr float kRelativeSlack = 1e-5f;

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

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
    leg.middle = path[i] + leg.along * 0.5f;
    leg.reach = leg.length / 2 + kSlack + kRelativeSlack * MaxAbs(leg.middle);
    walked += leg.length;
    legs_.push_back(leg);
  }
  length_ = walked;
  lineAlong_ = distanceAlong(lapLine);
}

float LapMeter::distanceAlong(Vector3 at, int* nearLeg) const {
  const int count = static_cast<int>(legs_.size());
  float best = std::numeric_limits<float>::max(), bestAlong = 0, bestRoot = best;
  int bestLeg = count;
  float slack = kRelativeSlack * MaxAbs(at);
  auto measure = [&](int i) {
    const Leg& leg = legs_[i];
    float t = leg.length > 1e-4f ? std::clamp(Vector3::Dot(at - leg.from, leg.along) / leg.lengthSquared, 0.0f, 1.0f) : 0.0f;
    float dist = (leg.from + leg.along * t - at).sqrMagnitude();
    // The first leg in path order wins a tie, whichever was measured first.
    if (dist < best || (dist == best && i < bestLeg)) {
      best = dist;
      bestRoot = std::sqrt(best);
      bestLeg = i;
      bestAlong = leg.walked + t * leg.length;
    }
  };
  int start = nearLeg && *nearLeg >= 0 && *nearLeg < count ? *nearLeg : -1;
  if (start >= 0) measure(start);
  for (int i = 0; i < count; ++i) {
    if (i == start) continue;
    // No point of a leg is nearer than its middle less its half length: a leg
    // farther than that from the best so far cannot win (the reach and the
    // slack are wider than any rounding).
    const Leg& leg = legs_[i];
    float bound = bestRoot + leg.reach + slack;
    if ((at - leg.middle).sqrMagnitude() > bound * bound) continue;
    measure(i);
  }
  if (nearLeg) *nearLeg = bestLeg;
  return bestAlong;
}

float LapMeter::fraction(Vector3 at, int* nearLeg) const {
  if (legs_.empty() || length_ <= 0) return 0;
  float along = distanceAlong(at, nearLeg) - lineAlong_;
  if (along < 0) along += length_;
  return std::min(along / length_, std::nextafter(1.0f, 0.0f));
}

}  // namespace ca
