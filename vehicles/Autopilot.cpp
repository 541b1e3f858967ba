#include "vehicles/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/MConstants.h"
#include "drive/CarController.h"
#include "drive/DrivingControls.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "race/CheckPoint.h"
#include "race/CheckPointController.h"
#include "race/RaceOverlay.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

CA_REGISTER_COMPONENT(Autopilot)

void Autopilot::DeclareSchema(SchemaBuilder<Autopilot>& s) {
  s.field("cruiseSpeed", &Autopilot::cruiseSpeed)
      .field("cornerSpeed", &Autopilot::cornerSpeed)
      .field("descentSpeed", &Autopilot::descentSpeed)
      .field("braking", &Autopilot::braking)
      .field("lookAhead", &Autopilot::lookAhead)
      .field("steerGain", &Autopilot::steerGain)
      .field("takeTimeBonus", &Autopilot::takeTimeBonus)
      .field("freeModeTour", &Autopilot::freeModeTour);
}

namespace {

constexpr float kTourReach = 15;        // metres: a tour point this near counts as reached
constexpr float kStuckSpeed = 4;        // km/h
constexpr float kStuckSeconds = 2;
constexpr float kReverseSeconds = 1.5f;
constexpr float kUpsetSeconds = 2.5f;
constexpr int kTriesBeforeReset = 3;    // back-outs without reaching a target before a reset

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
float HeadingOf(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
float WrapDegrees(float a) { return std::remainder(a, 360.0f); }

// The input as the player's axes carry it, the way the keyboard's reaches the car.
CarInput AsAxes(const CarInput& in) {
  float vertical = std::clamp(in.throttle - in.brake, -1.0f, 1.0f);
  return CarInput{.throttle = std::max(vertical, 0.0f),
                  .brake = std::max(-vertical, 0.0f),
                  .steer = std::clamp(in.steer, -1.0f, 1.0f),
                  .handbrake = std::clamp(in.handbrake, 0.0f, 1.0f)};
}

// The target of the checkpoint that follows the one whose target is `target`.
std::optional<Vector3> TargetAfter(const GameObject& target) {
  for (CheckPoint* cp : GameObject::FindObjectsOfType<CheckPoint>()) {
    if (cp->target.get() != &target || !cp->nextPoint) continue;
    auto* next = cp->nextPoint->GetComponent<CheckPoint>();
    if (next && next->target) return next->target->transform().position();
  }
  return std::nullopt;
}

}  // namespace

CarController* Autopilot::playerCar() const {
  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  if (!spawner || !spawner->player) return nullptr;
  return spawner->player->GetComponent<CarController>();
}

bool Autopilot::Drives() const { return engaged && isActiveAndEnabled(); }

void Autopilot::OnEnable() { Driver::SetStandIn(this); }

void Autopilot::OnDisable() { Driver::ClearStandIn(this); }

CarInput Autopilot::Drive(CarController&) {
  // One decision a step, for the spawner's player car, whichever player car asks.
  if (Time::fixedTime != decidedAt_) {
    decidedAt_ = Time::fixedTime;
    decided_ = decide();
  }
  // It reaches the car as the keyboard would: through the player's controls.
  return DrivingControls::PlayerInput(AsAxes(decided_));
}

CarInput Autopilot::decide() {
  CarController* car = playerCar();
  if (!car || !car->isActiveAndEnabled() || MConstants::isGameOver || !MConstants::isGameStarted) return {};
  if (takeTimeBonus)
    if (RaceOverlay* overlay = RaceOverlay::Current(); overlay && overlay->TimeOffered()) overlay->AddTime();
  return follow(*car);
}

CarInput Autopilot::follow(CarController& car) {
  Vector3 p = car.transform().position();
  if (car_.get() != &car.gameObject()) {  // a new run, or the spawner gave the player another car
    car_ = &car.gameObject();
    route_.Begin(p);
    hazards_.Reset();
    goal_ = nullptr;
    tourIndex_ = 0;
  }

  CheckPointController* checkpoints = CheckPointController::instance.get();
  if (checkpoints && checkpoints->targetCheckPoint) {
    GameObject* target = checkpoints->targetCheckPoint.get();
    if (target != goal_.get()) {
      goal_ = target;
      route_.SetGoal(target->transform().position(), target->transform().forward(), TargetAfter(*target));
      stuckTries_ = 0;
    }
  } else if (freeModeTour) {
    std::vector<Vector3> tour = freeModeTour->points();
    if (!tour.empty()) {
      tourIndex_ %= tour.size();
      bool reached = !route_.empty() && FlatDistance(p, tour[tourIndex_]) < kTourReach;
      if (reached) tourIndex_ = (tourIndex_ + 1) % tour.size();
      if (route_.empty() || reached) route_.SetGoal(tour[tourIndex_], std::nullopt, tour[(tourIndex_ + 1) % tour.size()]);
    }
  }
  if (route_.empty()) return {};
  CarInput in = driveAlong(car, route_.Current(p));
  recover(car, in);
  return in;
}

CarInput Autopilot::driveAlong(CarController& car, const AutopilotRoute::Leg& leg) {
  CarInput in;
  bool grounded = false;
  for (WheelCollider* w : car.wheels()) grounded = grounded || w->isGrounded();
  if (!grounded) return in;  // nothing to steer or drive with in the air

  Vector3 p = car.transform().position();
  Vector3 forward = car.transform().forward();
  float speed = car.forwardSpeed();  // km/h
  Vector3 aim = AutopilotRoute::AimPoint(leg, p, lookAhead + std::fabs(speed) / 3.6f * 0.3f);
  float error = WrapDegrees(HeadingOf(aim - p) - HeadingOf(forward));
  float yawRate = car.rigid() ? car.rigid()->angularVelocity().y * Mathf::Rad2Deg : 0.0f;  // positive: turning right
  in.steer = Mathf::Clamp(error * steerGain - yawRate * 0.01f, -1.0f, 1.0f);

  // The speed it wants: its cruise, low enough to make the bend at the goal
  // with `braking` to spare, slower when far off its heading or nose down.
  float top = std::min(cruiseSpeed, car.maxSpeed * 0.92f);
  float bend = 0;
  if (leg.next) {
    Vector3 wayIn = leg.to - leg.from, wayOut = *leg.next - leg.to;
    bend = std::fabs(WrapDegrees(HeadingOf(wayOut) - HeadingOf(wayIn)));
  }
  float atGoal = Mathf::Lerp(top, cornerSpeed, bend / 90.0f) / 3.6f;  // m/s
  float room = std::max(0.0f, FlatDistance(p, leg.to) - 8.0f);
  float want = std::min(top, std::sqrt(atGoal * atGoal + 2 * braking * room) * 3.6f);
  if (std::fabs(error) > 35) want = std::min(want, cornerSpeed);
  if (forward.y < -0.12f) want = std::min(want, descentSpeed);
  want = hazards_.Limit(car, leg, want, braking);

  float gap = want - speed;
  if (want < 0.5f && std::fabs(speed) < 3) {
    in.handbrake = 1;  // holding: the brake at a standstill would back the car up
    return in;
  }
  if (gap > 0)
    in.throttle = Mathf::Clamp(0.35f + gap / 15.0f, 0.0f, 1.0f);
  else if (gap < -4)
    in.brake = Mathf::Clamp(-gap / 20.0f, 0.1f, 1.0f);
  return in;
}

void Autopilot::recover(CarController& car, CarInput& in) {
  float dt = Time::fixedDeltaTime;
  upsetTime_ = car.transform().up().y < 0.35f ? upsetTime_ + dt : 0.0f;
  bool stuckTooOften = stuckTries_ >= kTriesBeforeReset;
  if (upsetTime_ > kUpsetSeconds || stuckTooOften) {
    // A car on its roof, or one that keeps getting stuck: back to the start
    // line, as a player's reset does, and along the passed targets again.
    upsetTime_ = 0;
    stuckTries_ = 0;
    reverseTime_ = 0;
    if (VehicleSpawner* spawner = VehicleSpawner::instance.get()) {
      spawner->ResetCar();
      route_.Replay(car.transform().position());
    }
    in = {};
    return;
  }
  if (reverseTime_ > 0) {
    reverseTime_ -= dt;
    in = CarInput{.brake = 1, .steer = -in.steer};  // braking at a standstill backs up
    return;
  }
  stuckTime_ = in.throttle > 0.5f && std::fabs(car.forwardSpeed()) < kStuckSpeed ? stuckTime_ + dt : 0.0f;
  if (stuckTime_ > kStuckSeconds) {
    stuckTime_ = 0;
    reverseTime_ = kReverseSeconds;
    ++stuckTries_;
  }
}

}  // namespace ca
