#pragma once
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace ca {

class Collider;
class PhysicsWorld;
class Rigidbody;
class WheelCollider;

// The Bullet vehicle of a body with wheels: Bullet's ray cast and suspension,
// with our own tyres. Each grounded tyre takes a sideways impulse that stops
// the contact sliding and a lengthwise one from drive and brake torque, both
// bounded together by an ellipse of grip; past it the tyre slides with
// less grip. A few passes over all wheels let them share the load.
// Made before the Bullet vehicle, which keeps a pointer to it.
struct WheelRaycasterHolder {
  class Raycaster;
  explicit WheelRaycasterHolder(std::unique_ptr<Raycaster> r);
  ~WheelRaycasterHolder();
  std::unique_ptr<Raycaster> raycaster;
};

class WheelVehicle final : private WheelRaycasterHolder, public btRaycastVehicle {
 public:
  WheelVehicle(PhysicsWorld& world, Rigidbody& body);
  ~WheelVehicle() override;
  // Copies the wheels' settings and inputs in, before a step.
  void prepare(float dt);
  // Copies the contacts, slips and spin of the step out to the wheels.
  void publish();

  void updateVehicle(btScalar step) override;
  void updateFriction(btScalar step) override;

 private:
  struct Tyre {
    float spin = 0;  // radians per second
    float forwardSlip = 0, sidewaysSlip = 0;
    btVector3 forward, sideways;
    Collider* ground = nullptr;
  };
  // One grounded tyre's contact during a step.
  struct Contact {
    bool on = false;
    btVector3 point, rel, relSide, forward, sideways;
    const btCollisionObject* ground = nullptr;
    btRigidBody* groundBody = nullptr;  // dynamic ground takes the reaction
    float forwardResponse = 0, sideResponse = 0;
    float drive = 0, brakeLimit = 0, gripForward = 0, gripSide = 0, slide = 1;
    float appliedForward = 0, appliedSide = 0, braking = 0;
    bool sliding = false;
  };
  std::vector<Contact> readContacts(float dt);
  void pushTyres(std::vector<Contact>& contacts);
  void spinWheels(const std::vector<Contact>& contacts, float dt);
  btVector3 contactVelocity(const Contact& c) const;

  Rigidbody& body_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Tyre> tyres_;
  float dt_ = 0;
};

}  // namespace ca
