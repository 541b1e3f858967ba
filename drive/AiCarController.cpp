/*
 * Works out a computer driver's pedals and steering for one physics step. It aims at the current
 * waypoint, takes the lowest of several speed limits as the wanted speed, and sets throttle or
 * brake from the difference to the car's speed. Waypoint progress and the stuck and reverse timers
 * carry over from step to step, so Drive should run once per physics step. Trigger events from
 * brake zones switch one of the limits on and off.
 */
#include "drive/AiCarController.h"

#include <algorithm>
#include <cmath>

#include "drive/BrakeZone.h"
#include "drive/CarController.h"
#include "engine/base/LiveList.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(AiCarController)

void AiCarController::DeclareSchema(SchemaBuilder<AiCarController>& s) {
  s.field("waypointsContainer", &AiCarController::waypointsContainer)
      .field("maxSpeed", &AiCarController::maxSpeed)
      .field("cornerSpeed", &AiCarController::cornerSpeed)
      .field("waypointRadius", &AiCarController::waypointRadius)
      .field("brakeZoneSpeed", &AiCarController::brakeZoneSpeed);
}

namespace {
constexpr float kStuckSpeed = 3;        // km/h
constexpr float kStuckSeconds = 2;
constexpr float kReverseSeconds = 1.5f;
constexpr float kGripUse = 0.7f;  // share of a g it corners with
constexpr float kBraking = 5;     // m/s^2 it plans to brake with
}  // namespace

const std::vector<AiCarController*>& AiCarController::Woken() { return LiveList<AiCarController>::items(); }

void AiCarController::Awake() { LiveList<AiCarController>::add(this); }

// Must match the add in Awake, or Woken() would hand out a dangling pointer.
AiCarController::~AiCarController() { LiveList<AiCarController>::remove(this); }

void AiCarController::Start() { currentLap = 1; }

void AiCarController::OnTriggerEnter(Collider& other) {
  if (auto* zone = other.GetComponent<BrakeZone>()) {
    inBrakeZone = true;
    brakeZoneSpeed = zone->targetSpeed;
  }
}

void AiCarController::OnTriggerExit(Collider& other) {
  if (other.GetComponent<BrakeZone>()) inBrakeZone = false;
}

CarInput AiCarController::Drive(CarController& car) {
  static const std::vector<Vector3> none;
  const std::vector<Vector3>& path = waypointsContainer ? waypointsContainer->points() : none;
  if (path.empty()) return CarInput{.handbrake = 1};
  float dt = Time::fixedDeltaTime;
  Transform& t = car.transform();
  Vector3 at = t.position();
  // The index is a public field and the path can differ in length between steps, so it is brought
  // into range before use.
  currentWaypoint = std::clamp(currentWaypoint, 0, static_cast<int>(path.size()) - 1);
  auto flat = [](Vector3 v) { return Vector3{v.x, 0, v.z}; };
  // Height is ignored, so a waypoint above or below the road still counts as reached. One step
  // passes at most one waypoint.
  if ((flat(path[currentWaypoint]) - flat(at)).magnitude() < waypointRadius) {
    if (++currentWaypoint == static_cast<int>(path.size())) {
      currentWaypoint = 0;
      ++circuitsDriven;
    }
  }
  Vector3 local = t.InverseTransformDirection(flat(path[currentWaypoint]) - flat(at));
  float bend = std::atan2(local.x, local.z) * Mathf::Rad2Deg;  // + to the right
  float speed = car.speed;

  CarInput in;
  // Full lock is asked for once the bend reaches the car's steering angle; the floor of 1 avoids
  // dividing by zero.
  in.steer = std::clamp(bend / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);
  float wanted = Mathf::Lerp(maxSpeed, cornerSpeed, std::fabs(bend) / 90.0f);
  // The circle through the car and the waypoint along its heading: taken too
  // fast the car would circle the point for ever.
  Vector3 toPoint = flat(path[currentWaypoint]) - flat(at);
  float distance = toPoint.magnitude();
  float sine = std::fabs(std::sin(bend * Mathf::Deg2Rad));
  // The circle's radius is distance / (2 x sine), and the speed its grip allows is the root of
  // kGripUse x g x radius. At 10 m and 30 degrees the radius is 10 m, giving 8.3 m/s or about 30
  // km/h. Almost straight ahead the radius grows without bound, so the limit is left out.
  if (sine > 0.05f) wanted = std::min(wanted, std::sqrt(kGripUse * 9.81f * distance / (2 * sine)) * 3.6f);
  // Brake in time for the bend at the waypoint.
  Vector3 onward = flat(path[(currentWaypoint + 1) % path.size()]) - flat(path[currentWaypoint]);
  // Skipped when the next waypoint is within a metre, which includes a path of a single point, and
  // when the car is too close for the division by distance.
  if (onward.sqrMagnitude() > 1 && distance > 0.1f) {
    float cosine = Vector3::Dot(toPoint / distance, onward.normalized());
    float turn = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float atBend = Mathf::Lerp(maxSpeed, cornerSpeed, turn / 90.0f) / 3.6f;
    // From v² = u² + 2as: for a right-angle bend at 45 km/h (12.5 m/s) that is 50 m away, the root
    // of 156 + 500 is 25.6 m/s, so up to 92 km/h is still allowed.
    wanted = std::min(wanted, std::sqrt(atBend * atBend + 2 * kBraking * distance) * 3.6f);
  }
  if (inBrakeZone) wanted = std::min(wanted, brakeZoneSpeed);

  if (reverseTime_ > 0) {  // backing out of a wall: steer the other way
    reverseTime_ -= dt;
    in.steer = -in.steer;
    // CarController turns a brake held at a standstill into reverse drive, so this backs the car
    // up.
    in.brake = 1;
    return in;
  }
  if (speed < wanted) {
    // Full throttle from 10 km/h below the wanted speed, and at least 0.3 so that it gets there.
    // Up to 3 km/h above it the car coasts, which keeps it from switching between throttle and
    // brake.
    in.throttle = Mathf::Clamp((wanted - speed) / 10.0f, 0.3f, 1.0f);
  } else if (speed > wanted + 3) {
    in.brake = Mathf::Clamp((speed - wanted) / 15.0f, 0.2f, 1.0f);
  }
  // A single step above the crawl speed or without throttle starts the count again.
  stuckTime_ = in.throttle > 0 && speed < kStuckSpeed ? stuckTime_ + dt : 0;
  if (stuckTime_ > kStuckSeconds) {
    stuckTime_ = 0;
    reverseTime_ = kReverseSeconds;
  }
  return in;
}

}  // namespace ca
