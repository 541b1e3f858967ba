#pragma once
#include <array>
#include <memory>
#include <vector>

#include "drive/CarExtension.h"
#include "drive/CarInput.h"
#include "drive/Handling.h"
#include "engine/object/Behaviour.h"
#include "engine/object/ComponentLookup.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace ca {

class CarDestruction;
class Driver;

enum class WheelDrive { FrontWheels, RearWheels, AllWheels };

// The car on the root object of every car: turns a driver's input into
// wheel torque, brake and steering in each physics step, helps as its
// behaviour type says, takes damage from hard impacts and runs the game's
// extensions. Each step it asks a Driver: the player's (Driver::ForPlayer)
// while `canControl` is set, the computer driver on its own object while
// `AIController` is set.
class CarController final : public Behaviour {
  CA_COMPONENT(CarController)
 public:
  bool canControl = false;    // player input drives the car
  bool AIController = false;  // a computer driver drives the car

  Ref<WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
  WheelDrive wheelDrive = WheelDrive::RearWheels;
  float maxEngineTorque = 2000;   // newton metres at the driven wheels together
  float enginePower = 110;        // kilowatts at the wheels: caps the push at speed
  float maxSpeed = 180;           // km/h
  float maxReverseSpeed = 40;     // km/h
  float brakeTorque = 1000;       // newton metres per wheel at full brake
  float handbrakeTorque = 4000;   // newton metres per rear wheel
  float maxSteerAngle = 35;       // degrees at standstill
  float boostTorque = 1.5f;       // x torque while boosting
  float boostSpeed = 1.25f;       // x top speed while boosting
  float boostPush = 4.5f;         // m/s² of thrust on the body while boosting on the ground, below the boosted top speed
  float airDrag = 0.4f;           // newtons per (m/s)^2
  bool engineRunningAtStart = true;
  // Damage from impacts: the speed change an impact gives the car beyond
  // damageThreshold (m/s) costs damagePerSpeed points each; at maxDamage
  // the car breaks apart (with a CarDestruction) and the engine dies.
  bool useDamage = true;
  float damageThreshold = 8;
  float damagePerSpeed = 6;
  float maxDamage = 100;

  // What code asks of the car while neither flag is set (a car nobody
  // drives holds its handbrake); and what the car made of its input.
  CarInput input;
  float brakeInput = 0;   // above 0 while the brakes work, else 0
  float reverseInput = 0;   // 0..1: how hard the brake pedal drives the car backwards, else 0
  float throttleInput = 0;  // 0..1: how hard the engine pulls, either way
  float speed = 0;        // km/h, any direction
  float damage = 0;
  // Impacts beyond damageThreshold so far (whether or not they cost damage),
  // and the speed change of the last one in m/s: what the car's sounds follow.
  int hardImpacts = 0;
  float lastHardImpact = 0;
  bool engineRunning = false;

  void StartEngine();
  void KillEngine();
  // Takes the handling of the current behaviour type (VehicleSettings).
  void ApplyBehavior();
  const Handling& handling() const { return handling_; }
  // Damage back to 0, parts back on, engine running.
  void Repair();
  bool isBroken() const;
  // Forward speed in km/h: negative while rolling backwards.
  float forwardSpeed() const;
  Rigidbody* rigid() const { return body_.get(); }
  std::vector<WheelCollider*> wheels() const;

  // Extensions created in every car that wakes after the call, in order of
  // `order` (the wind push at 10 runs before the air time at 20). The
  // number returned takes the registration back.
  static int AddExtension(int order, CarExtensionFactory make);
  static void RemoveExtension(int registration);
  template <class T>
  T* extension() const {
    for (auto& e : extensions_)
      if (auto* t = dynamic_cast<T*>(e.get())) return t;
    return nullptr;
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  // The wheels that are set, in the order front left, front right, rear
  // left, rear right, the missing ones left out: looked up once a step.
  struct WheelSet {
    std::array<WheelCollider*, 4> at{};
    size_t count = 0;
    WheelCollider* frontLeft = nullptr;
    WheelCollider* rearLeft = nullptr;
    WheelCollider* const* begin() const { return at.data(); }
    WheelCollider* const* end() const { return at.data() + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
  };
  // What the step's driving reads of the body and its transform, which the
  // step's forces do not change until the world steps.
  struct Motion {
    Vector3 velocity;
    Quaternion rotation;
    Vector3 forward() const { return rotation * Vector3::forward(); }
    Vector3 up() const { return rotation * Vector3::up(); }
    Vector3 right() const { return rotation * Vector3::right(); }
    Vector3 toLocal(Vector3 world) const { return Quaternion::Inverse(rotation) * world; }
  };
  WheelSet wheelSet() const;
  CarInput readInput();
  void drive(const CarInput& in, const WheelSet& all);
  void steer(const CarInput& in, float dt, const WheelSet& all, const Motion& m);
  void assist(const CarInput& in, const WheelSet& all, const Motion& m);
  bool driven(size_t wheel) const;

  Ref<Rigidbody> body_;
  mutable ComponentLookup<CarDestruction> destruction_;
  ComponentLookup<Driver> driver_;
  Handling handling_;
  float steerAngle_ = 0;
  bool reversing_ = false;
  std::vector<std::unique_ptr<CarExtension>> extensions_;
};

}  // namespace ca

CA_ENUM_NAMES(ca::WheelDrive, "FrontWheels", "RearWheels", "AllWheels")
