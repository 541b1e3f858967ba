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
  for (int i = 0; i < static_cast<int>(legs_.size()); ++i) byX_.push_back(i);
  std::sort(byX_.begin(), byX_.end(), [&](int a, int b) { return legs_[a].middle.x < legs_[b].middle.x; });
  for (int i : byX_) {
    middleX_.push_back(legs_[i].middle.x);
    widestReach_ = std::max(widestReach_, legs_[i].reach);
  }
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
  // No point of a leg is nearer than its middle less its half length: a leg
  // farther than that from the best so far cannot win (the reach and the
  // slack are wider than any rounding), and neither can one whose middle is
  // farther along x alone than the widest reach. Which legs are measured, and
  // in which order, leaves the answer as it is: the nearest, the first of a tie.
  size_t k = 0, end = byX_.size();
  if (start >= 0) {
    float window = bestRoot + widestReach_ + slack + kSlack;
    k = std::lower_bound(middleX_.begin(), middleX_.end(), at.x - window) - middleX_.begin();
    end = std::upper_bound(middleX_.begin() + k, middleX_.end(), at.x + window) - middleX_.begin();
  }
  for (; k < end; ++k) {
    int i = byX_[k];
    if (i == start) continue;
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
