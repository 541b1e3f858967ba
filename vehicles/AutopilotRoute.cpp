#include "vehicles/AutopilotRoute.h"

#include <algorithm>

namespace ca {

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

constexpr float kStraightOn = 0.985f;  // cosine of the bend (about 10 degrees) below which a goal gets an entry point

}  // namespace

void AutopilotRoute::Begin(Vector3 start) {
  points_ = {start};
  after_.reset();
  leg_ = 0;
}

void AutopilotRoute::SetGoal(Vector3 goal, std::optional<Vector3> heading, std::optional<Vector3> after) {
  bool wasOnLastLeg = !catchingUp();
  size_t firstNewPoint = points_.size();
  if (!points_.empty() && heading) {
    // Come into the goal the way the course runs through it, so a ramp that
    // starts there is met head on: first a point short of it on that line.
    Vector3 in = Flat(goal - points_.back()), through = Flat(*heading);
    float inLen = in.magnitude(), throughLen = through.magnitude();
    if (inLen > 1 && throughLen > 1e-3f && Vector3::Dot(in / inLen, through / throughLen) < kStraightOn)
      points_.push_back(goal - through / throughLen * std::min(EntryDistance, 0.4f * inLen));
  }
  points_.push_back(goal);
  after_ = after;
  // The old goal was reached; a replay keeps its place.
  if (wasOnLastLeg) leg_ = firstNewPoint - 1;
}

void AutopilotRoute::Replay(Vector3 position) {
  if (points_.empty()) return;
  points_[0] = position;
  leg_ = 0;
}

AutopilotRoute::Leg AutopilotRoute::Current(Vector3 position) {
  while (catchingUp()) {
    Leg leg{points_[leg_], points_[leg_ + 1], points_[leg_ + 2]};
    bool near = (Flat(leg.to) - Flat(position)).magnitude() < ReachRadius;
    if (!near && Progress(leg, position) < 1.0f) break;
    ++leg_;
  }
  Leg leg{points_[leg_], points_[leg_ + 1], std::nullopt};
  leg.next = leg_ + 2 < points_.size() ? std::optional<Vector3>(points_[leg_ + 2]) : after_;
  return leg;
}

float AutopilotRoute::Progress(const Leg& leg, Vector3 position) {
  Vector3 d = Flat(leg.to - leg.from);
  float len2 = d.sqrMagnitude();
  if (len2 < 1e-6f) return 1.0f;
  return Vector3::Dot(Flat(position - leg.from), d) / len2;
}

Vector3 AutopilotRoute::AimPoint(const Leg& leg, Vector3 position, float lookAhead) {
  Vector3 d = Flat(leg.to - leg.from);
  float len = d.magnitude();
  if (len < 1e-3f) return leg.to;
  Vector3 dir = d / len;
  float along = std::clamp(Progress(leg, position), 0.0f, 1.0f) * len + lookAhead;
  if (along <= len) return leg.from + dir * along;
  // Past the goal: bend towards the course beyond it, but only half as far,
  // so the car still passes through the goal's gate.
  if (!leg.next) return leg.to + dir * (along - len);
  Vector3 onward = Flat(*leg.next - leg.to);
  float onLen = onward.magnitude();
  if (onLen < 1e-3f) return leg.to;
  return leg.to + onward / onLen * std::min((along - len) * 0.5f, onLen);
}

}  // namespace ca
