#include "vehicles/HazardWatch.h"

#include <algorithm>
#include <cmath>

#include "drive/CarController.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "vehicles/Hazard.h"

namespace ca {

namespace {

constexpr float kRefreshSeconds = 2;
constexpr float kCarHalfLength = 2.6f;  // metres from the car's middle to its nose, with room
constexpr float kCarHeight = 1.8f;
constexpr float kPassAccel = 3;         // m/s² the car is counted on to gain while passing
constexpr float kMargin = 0.4f;         // seconds to spare before a part comes back

float Flat(Vector3 v) { return std::hypot(v.x, v.z); }

// The part's half extents in the world (its object's scale over a unit box).
Vector3 HalfSize(const GameObject& o) {
  Vector3 s = o.transform().lossyScale();
  return {std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2};
}

// Whether a part standing at `at` reaches into the lane of the line from `from` along `dir`.
bool InLane(Vector3 at, Vector3 half, Vector3 from, Vector3 dir, float carY) {
  Vector3 d = at - from;
  float lateral = std::fabs(d.x * dir.z - d.z * dir.x);
  float reach = std::max(half.x, half.z);
  return lateral - reach < HazardWatch::LaneHalfWidth && at.y - half.y < carY + kCarHeight && at.y + half.y > carY - 1;
}

// Seconds to cover `distance` from `speed` (m/s) gaining kPassAccel.
float TimeToCover(float distance, float speed) {
  float v = std::max(speed, 0.0f);
  return (-v + std::sqrt(v * v + 2 * kPassAccel * distance)) / kPassAccel;
}

}  // namespace

void HazardWatch::refresh(Vector3 car) {
  std::vector<Part> next;
  for (Hazard* hazard : Hazard::InTheScene()) {
    auto* hit = dynamic_cast<Component*>(hazard);
    if (!hit || Flat(hazard->hazardObject().transform().position() - car) > WatchRange) continue;
    auto known = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.hit.get() == hit; });
    if (known != parts_.end()) {
      next.push_back(*known);
      continue;
    }
    next.push_back(Part{hit, Time::time});
  }
  parts_ = std::move(next);
  refreshedAt_ = Time::time;
}

float HazardWatch::Limit(const CarController& car, const AutopilotRoute::Leg& leg, float want, float braking) {
  Vector3 p = car.transform().position();
  if (Time::time - refreshedAt_ > kRefreshSeconds || Time::time < refreshedAt_) refresh(p);
  Vector3 way = leg.to - leg.from;
  float length = Flat(way);
  if (length < 1e-3f) return want;
  Vector3 dir{way.x / length, 0, way.z / length};
  float speed = std::max(car.forwardSpeed(), 0.0f) / 3.6f;
  float limit = want;
  for (Part& part : parts_) {
    auto* hazard = dynamic_cast<Hazard*>(part.hit.get());
    GameObject* o = hazard ? &hazard->hazardObject() : nullptr;
    if (!o || !o->activeInHierarchy()) continue;
    Vector3 at = o->transform().position(), half = HalfSize(*o);
    // What it is doing in the lane now, whatever the car's distance.
    bool inLane = InLane(at, half, leg.from, dir, p.y);
    if (inLane && !part.inLane) {
      if (part.lastEntry >= 0) part.period = Time::time - part.lastEntry;
      part.lastEntry = Time::time;
    }
    part.inLane = inLane;

    float ahead = (at.x - p.x) * dir.x + (at.z - p.z) * dir.z;
    float reach = std::max(half.x, half.z);
    if (ahead + reach + kCarHalfLength < 0) {  // behind the car
      part.committed = false;
      part.heldFor = 0;
      continue;
    }
    Vector3 d = at - leg.from;
    if (std::fabs(d.x * dir.z - d.z * dir.x) > 12 || part.committed) continue;  // not on this line, or decided
    // A punch is seen for what it is: where its fist goes is in the scene.
    std::optional<Vector3> farthest = hazard->farthestReach();
    if (farthest && !InLane(*farthest, half, leg.from, dir, p.y)) continue;
    bool quiet = part.lastEntry < 0 && Time::time - part.watchedSince > QuietSeconds;
    if (quiet) continue;

    float gap = ahead - reach - kCarHalfLength;  // where the car's nose would stop
    float clearIn = TimeToCover(std::max(0.0f, ahead + reach + kCarHalfLength), speed);
    bool knowsRhythm = part.period > 0;
    bool passes = !inLane && knowsRhythm && Time::time + clearIn < part.lastEntry + part.period - kMargin;
    if (passes || gap < 0.3f || part.heldFor > MaxWait) {
      part.committed = true;
      continue;
    }
    if (speed < 1) part.heldFor += Time::fixedDeltaTime;
    limit = std::min(limit, std::sqrt(2 * braking * std::max(0.0f, gap - 2.0f)) * 3.6f);
  }
  return limit;
}

}  // namespace ca
