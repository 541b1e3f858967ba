/*
 * Drives a car in each physics step: it picks an input source, turns the pedals into motor and
 * brake torque for the wheels, sets the steering and adds forces that steady the body. Without the
 * rigidbody found in Awake, stepping and collision damage do nothing. Tuning comes from handling_,
 * which ApplyBehavior looks up, so a new behaviour type reaches a car when that runs again.
 * Extensions come from a shared list as the car wakes, then receive its steps and trigger events.
 * Hard impacts add damage, which weakens the engine and can break the car apart.
 */
#include "drive/CarController.h"

#include <algorithm>
#include <cmath>

#include "drive/CarDestruction.h"
#include "drive/Driver.h"
#include "drive/VehicleSettings.h"
#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(CarController)

void CarController::DeclareSchema(SchemaBuilder<CarController>& s) {
  s.field("canControl", &CarController::canControl)
      .field("AIController", &CarController::AIController)
      .field("FrontLeftWheelCollider", &CarController::FrontLeftWheelCollider)
      .field("FrontRightWheelCollider", &CarController::FrontRightWheelCollider)
      .field("RearLeftWheelCollider", &CarController::RearLeftWheelCollider)
      .field("RearRightWheelCollider", &CarController::RearRightWheelCollider)
      .field("wheelDrive", &CarController::wheelDrive)
      .field("maxEngineTorque", &CarController::maxEngineTorque)
      .field("enginePower", &CarController::enginePower)
      .field("maxSpeed", &CarController::maxSpeed)
      .field("maxReverseSpeed", &CarController::maxReverseSpeed)
      .field("brakeTorque", &CarController::brakeTorque)
      .field("handbrakeTorque", &CarController::handbrakeTorque)
      .field("maxSteerAngle", &CarController::maxSteerAngle)
      .field("boostTorque", &CarController::boostTorque)
      .field("boostSpeed", &CarController::boostSpeed)
      .field("boostPush", &CarController::boostPush)
      .field("airDrag", &CarController::airDrag)
      .field("engineRunningAtStart", &CarController::engineRunningAtStart)
      .field("useDamage", &CarController::useDamage)
      .field("damageThreshold", &CarController::damageThreshold)
      .field("damagePerSpeed", &CarController::damagePerSpeed)
      .field("maxDamage", &CarController::maxDamage)
      .op("StartEngine", &CarController::StartEngine)
      .op("KillEngine", &CarController::KillEngine)
      .op("ApplyBehavior", &CarController::ApplyBehavior)
      .op("Repair", &CarController::Repair);
}

namespace {

struct Registered {
  int order;
  int id;
  CarExtensionFactory make;
};

// Built on first use, so a registration made during static initialisation finds a constructed
// list.
std::vector<Registered>& Extensions() {
  static std::vector<Registered> list;
  return list;
}

constexpr float kEngineBrake = 60;      // newton metres on each driven wheel while coasting
constexpr float kFrontBrakeShare = 1.2f;  // front wheels brake harder than the rear
constexpr float kRearBrakeShare = 0.8f;

}  // namespace

// Keeps the list sorted by order; upper_bound puts an equal order behind those already there, so
// ties run in the order they were registered. Ids start at 1 and are not reused.
int CarController::AddExtension(int order, CarExtensionFactory make) {
  static int lastId = 0;
  auto& list = Extensions();
  auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Registered& r) { return o < r.order; });
  list.insert(at, Registered{order, ++lastId, std::move(make)});
  return lastId;
}

// Affects cars that wake later; a car already awake keeps the extensions it made. An unknown id
// removes nothing.
void CarController::RemoveExtension(int registration) {
  std::erase_if(Extensions(), [registration](const Registered& r) { return r.id == registration; });
}

void CarController::Awake() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) Log::Error("CarController on \"" + gameObject().name + "\" needs a Rigidbody on its object; it will not drive");
  engineRunning = engineRunningAtStart;
  // A factory may return null to leave this car without its extension.
  for (const Registered& r : Extensions())
    if (auto e = r.make(*this)) extensions_.push_back(std::move(e));
}

void CarController::OnEnable() { ApplyBehavior(); }

void CarController::Start() {
  if (wheels().size() != 4)
    Log::Warning("CarController on \"" + gameObject().name + "\" has " + std::to_string(wheels().size()) +
                 " of its four wheel colliders set");
  ApplyBehavior();  // the wheels may have been set after it woke
}

void CarController::StartEngine() { engineRunning = true; }

void CarController::KillEngine() { engineRunning = false; }

// Packs the wheels that are set, in the order front left, front right, rear left, rear right. With
// all four present, indexes 0 and 1 are the front pair, which driven, drive and steer rely on.
CarController::WheelSet CarController::wheelSet() const {
  WheelSet set;
  for (const Ref<WheelCollider>* w :
       {&FrontLeftWheelCollider, &FrontRightWheelCollider, &RearLeftWheelCollider, &RearRightWheelCollider})
    if (WheelCollider* p = w->get()) {
      if (w == &FrontLeftWheelCollider) set.frontLeft = p;
      if (w == &RearLeftWheelCollider) set.rearLeft = p;
      set.at[set.count++] = p;
    }
  return set;
}

std::vector<WheelCollider*> CarController::wheels() const {
  WheelSet set = wheelSet();
  return {set.begin(), set.end()};
}

// Must run again after the behaviour type, the wheels or the centre of mass change, as its results
// are stored in handling_ and the wheels.
void CarController::ApplyBehavior() {
  handling_ = VehicleSettings::HandlingOf(VehicleSettings::behaviorType);
  Rigidbody* rb = body_.get();
  if (!rb) return;
  // Tyre forces lifted towards the centre of mass roll the body less.
  Vector3 com = rb->centerOfMass();
  for (WheelCollider* w : wheels()) {
    Vector3 at = transform().InverseTransformPoint(w->transform().position());
    // Estimates the tyre's contact point with the suspension half extended, in the car's own
    // space. A wheel at height 0.4 with 0.2 of travel and radius 0.3 touches at 0; with the centre
    // of mass at 0.5 and a rollStiffness of 0.5, the force acts 0.25 above the ground.
    float contactHeight = at.y - w->suspensionDistance * 0.5f - w->radius;
    w->forceAppPointDistance = std::max(0.0f, (com.y - contactHeight) * handling_.rollStiffness);
  }
}

bool CarController::isBroken() const {
  auto* d = destruction_.get(gameObject());
  return d && d->isBroken();
}

// Also starts an engine that KillEngine had stopped, whether or not the car was broken.
void CarController::Repair() {
  damage = 0;
  if (auto* d = GetComponent<CarDestruction>(); d && d->isBroken()) d->Restore();
  StartEngine();
}

// In km/h and negative when rolling backwards, unlike speed, which is the length of the whole
// velocity and so counts sideways and vertical motion.
float CarController::forwardSpeed() const {
  Rigidbody* rb = body_.get();
  return rb ? Vector3::Dot(rb->velocity(), transform().forward()) * 3.6f : 0.0f;
}

bool CarController::driven(size_t wheel) const {
  bool front = wheel < 2;
  // For rear drive the second test compares false with false at a rear wheel, which makes it
  // driven, and true with false at a front wheel.
  return wheelDrive == WheelDrive::AllWheels || (front == (wheelDrive == WheelDrive::FrontWheels));
}

// The AI flag comes before canControl, and the input field counts when neither is set. An AI car
// whose driver is missing or switched off holds its handbrake, while a player's car without a
// driver gets empty input and rolls freely.
CarInput CarController::readInput() {
  if (AIController) {
    if (auto* ai = driver_.get(gameObject()); ai && ai->Drives()) return ai->Drive(*this);
    return CarInput{.handbrake = 1};
  }
  if (canControl) {
    Driver* player = Driver::ForPlayer();
    return player ? player->Drive(*this) : CarInput{};
  }
  CarInput in = input;
  // Nobody drives a parked car: it holds its handbrake.
  if (in.throttle == 0 && in.brake == 0 && in.steer == 0) in.handbrake = std::max(in.handbrake, 1.0f);
  return in;
}

void CarController::FixedUpdate() {
  Rigidbody* rb = body_.get();
  if (!rb) return;
  // A wreck asleep is left as it lies; what it would do to its wheels counts only once it wakes.
  if (!rb->IsSleeping()) drive(readInput(), wheelSet());
  // Updated for a sleeping car too, and before the extensions run, since they get the car and may
  // read it.
  speed = rb->velocity().magnitude() * 3.6f;
  for (auto& e : extensions_) e->FixedStep(*this);
}

void CarController::drive(const CarInput& in, const WheelSet& all) {
  float dt = Time::fixedDeltaTime;
  // Taken once, so the torque, steering and assist calculations all work from the same motion.
  const Motion m{body_->velocity(), transform().rotation()};
  float forward = Vector3::Dot(m.velocity, m.forward()) * 3.6f;  // km/h, as forwardSpeed()
  bool power = engineRunning && !isBroken();
  // With neither pedal pressed the direction stays as it was. Holding the brake at 50 km/h slows
  // the car until it is below 2 km/h, and from then on the same pedal drives it backwards.
  if (in.throttle > 0.01f)
    reversing_ = false;
  else if (in.brake > 0.01f && forward < 2)
    reversing_ = true;  // braking at a standstill drives backwards

  float motor = 0, brake = 0;
  float top = maxSpeed * (in.boost ? boostSpeed : 1.0f);
  if (reversing_) {
    motor = -in.brake;
    top = maxReverseSpeed;
  } else {
    motor = in.throttle;
    brake = in.brake;
    if (forward < -2 && in.throttle > 0) {  // rolling back: stop first
      brake = std::max(brake, in.throttle);
      motor = 0;
    }
  }
  // Cuts the drive while leaving the brakes working for a dead engine or a wreck.
  if (!power) motor = 0;
  brakeInput = brake;
  reverseInput = reversing_ ? in.brake : 0.0f;
  throttleInput = std::fabs(motor);

  float ratio = std::fabs(forward) / std::max(top, 1.0f);
  // Torque fades with the cube of the speed ratio: 0.875 is left at half the top speed, 0.27 at
  // nine tenths and nothing from the top speed on.
  float curve = Mathf::Clamp01(1.0f - ratio * ratio * ratio);
  float boost = in.boost ? boostTorque : 1.0f;
  // At full damage the engine keeps half its torque.
  float torque = maxEngineTorque * handling_.torque * curve * motor * boost *
                 (1.0f - 0.5f * Mathf::Clamp01(damage / std::max(maxDamage, 1.0f)));
  if (!all.empty()) {  // power = force x speed: no more push than the engine's power at this speed
    float radius = all.at[all.count - 1]->radius;
    // The floor of 1 m/s keeps the division finite when the car stands still.
    float metresPerSecond = std::max(std::fabs(forward) / 3.6f, 1.0f);
    // With 100 kW at 20 m/s the push is 5000 N, which on a wheel of radius 0.3 is 1500 newton
    // metres in total, before the handling and boost factors.
    float powerTorque = enginePower * 1000.0f * handling_.torque * boost / metresPerSecond * radius;
    torque = std::clamp(torque, -powerTorque, powerTorque);
  }
  int drivenCount = 0;
  for (size_t i = 0; i < all.size(); ++i) drivenCount += driven(i);
  for (size_t i = 0; i < all.size(); ++i) {
    WheelCollider& w = *all.at[i];
    bool front = i < 2;
    WheelHit hit;
    bool grounded = w.GetGroundHit(hit);
    // The torque is for the whole car, so it is shared evenly among the driven wheels that are
    // set.
    float wheelTorque = driven(i) && drivenCount > 0 ? torque / drivenCount : 0.0f;
    // The cut grows from nothing at a slip of 0.2 to its full strength at 0.7; a slip of 0.45 with
    // tractionControl at 1 halves the torque.
    if (grounded && wheelTorque != 0 && hit.forwardSlip > 0.2f)  // traction control
      wheelTorque *= 1.0f - handling_.tractionControl * Mathf::Clamp01((hit.forwardSlip - 0.2f) / 0.5f);
    float wheelBrake = brake * brakeTorque * (front ? kFrontBrakeShare : kRearBrakeShare);
    if (handling_.antiLockBrakes && grounded && wheelBrake > 0 && hit.forwardSlip > 0.3f) wheelBrake *= 0.4f;
    // The larger of the two applies, so foot brake and handbrake do not add up.
    if (!front) wheelBrake = std::max(wheelBrake, in.handbrake * handbrakeTorque);
    // motor is zero without power too, so a car with a dead engine is also slowed by this drag.
    if (driven(i) && motor == 0 && brake == 0) wheelBrake = std::max(wheelBrake, kEngineBrake);
    w.input.motorTorque = wheelTorque;
    w.input.brakeTorque = wheelBrake;
    bool handbraking = !front && in.handbrake > 0.1f;
    // The handbrake changes the rear's sideways grip alone, which lets the tail slide out while
    // the forward grip stays.
    w.input.sidewaysStiffness = (front ? handling_.frontGrip : handling_.rearGrip) * (handbraking ? handling_.handbrakeRearGrip : 1.0f);
    w.input.forwardStiffness = front ? handling_.frontGrip : handling_.rearGrip;
    w.input.slideStiffness = front ? handling_.frontSlide : handling_.rearSlide;
  }
  // Has to come before assist, which compares the car's turning with the new steerAngle_.
  steer(in, dt, all, m);
  if (!isBroken()) assist(in, all, m);  // a wreck has no driving aids: they would hold it awake
  // The boost pushes the body itself, so it is felt even where the tyres already spin or the engine is at its power.
  if (in.boost && power && !reversing_ && forward < top) {
    int grounded = 0;
    for (WheelCollider* w : all) grounded += w->isGrounded();
    // An acceleration ignores mass, so light and heavy cars gain the same from it. It ends at top,
    // which already includes boostSpeed.
    if (grounded >= 2) body_->AddForce(m.forward() * boostPush, ForceMode::Acceleration);
  }
}

void CarController::steer(const CarInput& in, float dt, const WheelSet& all, const Motion& m) {
  float kmh = m.velocity.magnitude() * 3.6f;
  // The lock narrows with speed: with a maxSteerAngle of 30 and a steerLimitAtTopSpeed of 0.4,
  // half of maxSpeed leaves 0.7 of it, or 21 degrees.
  float lock = maxSteerAngle * Mathf::Lerp(1.0f, handling_.steerLimitAtTopSpeed, kmh / std::max(maxSpeed, 1.0f));
  float target = in.steer * lock;
  Vector3 local = m.toLocal(m.velocity);
  if (local.z > 5) {
    // The angle between heading and travel; a sliding rear turns the front wheels after it.
    float slip = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    // Limited by the full steering angle and not the narrowed lock, so catching a slide at speed
    // can use more than the driver could ask for.
    target = std::clamp(target + handling_.counterSteer * slip, -maxSteerAngle, maxSteerAngle);
  }
  // The angle carries over between steps and moves at a limited rate: a steerSpeed of 100 with
  // steps of 0.02 s allows 2 degrees a step.
  steerAngle_ = Mathf::MoveTowards(steerAngle_, target, handling_.steerSpeed * dt);
  for (size_t i = 0; i < all.size() && i < 2; ++i) all.at[i]->input.steerAngle = steerAngle_;
}

void CarController::assist(const CarInput& in, const WheelSet& all, const Motion& m) {
  Rigidbody& rb = *body_;
  Vector3 v = m.velocity;
  Vector3 up = m.up();
  int grounded = 0;
  for (WheelCollider* w : all) grounded += w->isGrounded();
  // Velocity times its own length makes the drag grow with the square of the speed, against the
  // direction of travel.
  rb.AddForce(v * (-v.magnitude() * airDrag));
  // In metres per second here, whereas forward in drive is in km/h.
  float along = Vector3::Dot(v, m.forward());
  // A pulled handbrake asks for the rear to come round: no help keeps it straight meanwhile.
  bool handbrakeTurn = in.handbrake > 0.1f;
  if (grounded >= 2) {
    rb.AddForce(up * (-handling_.downforce * along * along));
    // Stability: damp the part of the yaw rate beyond what the steering asks for.
    float yaw = Vector3::Dot(rb.angularVelocity(), up);
    // Used when the front left or rear left wheel is not set; otherwise the distance between those
    // two is measured.
    float wheelbase = 2.6f;
    if (all.frontLeft && all.rearLeft)
      wheelbase = std::max(0.5f, Vector3::Distance(all.frontLeft->transform().position(), all.rearLeft->transform().position()));
    // What the steering asks, but no more than the tyres can hold at this speed.
    float asked = along * std::tan(steerAngle_ * Mathf::Deg2Rad) / wheelbase;
    // At 20 m/s with 5 degrees of steering and a 2.6 m wheelbase the driver asks for 0.67 rad/s,
    // but a frontGrip of 1 holds 9.81 / 20 = 0.49, so asked becomes 0.49.
    float holdable = handling_.frontGrip * 9.81f / std::max(std::fabs(along), 1.0f);
    asked = std::clamp(asked, -holdable, holdable);
    // A car turning more slowly than asked is not pushed round. A yaw of 0.7 against 0.49 leaves
    // an excess of 0.21 to damp.
    float excess = std::fabs(yaw) > std::fabs(asked) && !handbrakeTurn ? yaw - asked : 0.0f;
    rb.AddTorque(up * (-excess * handling_.yawDamping), ForceMode::Acceleration);
    // A drift past its angle is turned back towards the travel.
    Vector3 local = m.toLocal(v);
    if (handling_.maxSlipAngle > 0 && local.z > 5 && !handbrakeTurn) {
      float slip = std::atan2(local.x, local.z);
      float limit = handling_.maxSlipAngle * Mathf::Deg2Rad;
      // Zero inside the limit and otherwise the signed overshoot in radians: a slip of 25 degrees
      // with a limit of 15 leaves 10 degrees, about 0.17. The yaw term in the torque below damps
      // the turn back.
      float beyond = slip - std::clamp(slip, -limit, limit);
      if (beyond != 0) rb.AddTorque(up * (15.0f * beyond - 3.0f * yaw), ForceMode::Acceleration);
    }
  } else if (grounded == 0 && handling_.airControl) {
    rb.AddTorque(up * (in.steer * 2.0f) + m.right() * ((in.throttle - in.brake) * 1.5f), ForceMode::Acceleration);
  }
  // An up axis with a dot product below 0.5 leans by more than 60 degrees. The speed test keeps
  // this from acting while the car is still tumbling fast.
  if (handling_.selfRighting && grounded < 2 && Vector3::Dot(up, Vector3::up()) < 0.5f && v.magnitude() < 3) {
    // Turning about this axis is the shortest way from the car's up to the world's up.
    Vector3 axis = Vector3::Cross(up, Vector3::up());
    axis = axis.sqrMagnitude() > 0.01f ? axis.normalized() : m.forward();  // flat on its roof: roll
    // The damping cancels the push at 40 / 4 = 10 rad/s about the axis, which bounds how fast the
    // car is flipped.
    rb.AddTorque(axis * 40.0f - rb.angularVelocity() * 4.0f, ForceMode::Acceleration);
  }
}

void CarController::OnTriggerEnter(Collider& other) {
  for (auto& e : extensions_) e->TriggerEnter(*this, other);
}

void CarController::OnTriggerExit(Collider& other) {
  for (auto& e : extensions_) e->TriggerExit(*this, other);
}

void CarController::OnCollisionEnter(const Collision& collision) {
  Rigidbody* rb = body_.get();
  if (!rb || rb->mass() <= 0) return;
  // Impulse over mass is the change of speed in m/s, so the threshold means the same for light and
  // heavy cars.
  float change = collision.impulse.magnitude() / rb->mass();
  if (change <= damageThreshold) return;
  // Counted before the useDamage test, so hard impacts are recorded on cars that take no damage.
  ++hardImpacts;
  lastHardImpact = change;
  if (!useDamage) return;
  // With a threshold of 4 and a damagePerSpeed of 5, a change of 10 m/s adds 30.
  damage = std::min(maxDamage, damage + (change - damageThreshold) * damagePerSpeed);
  if (damage < maxDamage) return;
  // Damage stays at its maximum until Repair, so later hard hits get here again; the isBroken test
  // stops a second break.
  if (auto* d = GetComponent<CarDestruction>(); d && !d->isBroken()) d->BreakApart();
}

}  // namespace ca
