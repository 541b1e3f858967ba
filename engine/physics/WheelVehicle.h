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
  // Copies the wheels' settings and inputs in, before a step; nothing while
  // the body rests asleep on its wheels, until the step that wakes it.
  void prepare(float dt);
  // Copies the contacts, slips and spin of the step out to the wheels.
  void publish();

  // Bullet's ray casts and suspension, and the tyres' contacts read; a
  // TyreQueue then pushes the tyres.
  void updateVehicle(btScalar step) override;
  void updateFriction(btScalar step) override;

  // The tyre impulses and wheel spin of a step's cars, given in the order
  // they were updated. A car whose tyres touch no moving body pushes only
  // itself, so such cars wait and take their passes side by side, which the
  // processor overlaps; a car that does touch one goes once those before it
  // have gone, as it would on its own. Each car sees exactly what it would
  // with every car pushing straight after its update.
  class TyreQueue {
   public:
    void add(WheelVehicle& v);
    void finish();

   private:
    std::vector<WheelVehicle*> waiting_;
  };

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
  void readContacts(float dt);
  // One pass's impulses at one contact.
  void pushTyre(Contact& c);
  void spinWheels(float dt);
  btVector3 contactVelocity(const Contact& c) const;
  // Whether a tyre stands on a body that moves under the impulses.
  bool touchesMovingBody() const;
  // Whether the body sleeps on its wheels and may go on sleeping: nothing a
  // wheel stood on has gone or moves. Otherwise the body is woken.
  bool stillResting();

  Rigidbody& body_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Tyre> tyres_;
  std::vector<Contact> contacts_;
  bool contactsRead_ = false;
  bool resting_ = false;  // asleep: the wheels keep what they last read
  float dt_ = 0;
  float frictionStep_ = 0;
};

}  // namespace ca
