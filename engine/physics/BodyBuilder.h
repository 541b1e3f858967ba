#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionShape;
class btDiscreteDynamicsWorld;
class btVector3;

namespace ca {

class BallJoint;
class Collider;
class PhysicsWorld;
struct PhysicsRegistry;
struct Pose;
class Rigidbody;

// Builds the Bullet side of the world's components: a static object for each
// collider without a body (and each trigger), one compound body with its
// centre of mass and inertia per Rigidbody, its wheels' vehicle, and joints.
// Only what changed is rebuilt.
class BodyBuilder {
 public:
  BodyBuilder(PhysicsWorld& world, PhysicsRegistry& registry);

  // Builds what changed since the last step: attachments, shapes, bodies, vehicles, joints.
  void flush();
  // Takes a collider's Bullet part out; its body is rebuilt without it.
  void detach(Collider& c);
  // Takes a body and the joints on it out of the Bullet world.
  void removeFromBullet(Rigidbody& b);
  // Takes everything out, so that it is all built again in a fresh Bullet world.
  void takeAllApart();

 private:
  // A solid collider's shape and place in its body; weights for the centre of mass.
  struct Part {
    Vector3 position;
    Quaternion rotation;
    float volume;
  };
  void attach(Collider& c);
  void buildStandalone(Collider& c);
  void build(Rigidbody& b);
  std::vector<Part> shapeParts(Rigidbody& b, const Pose& pose);
  void placeCentreOfMass(Rigidbody& b, const Pose& pose, const std::vector<Part>& parts);
  btCollisionShape* bodyShape(Rigidbody& b, const std::vector<Part>& parts);
  btVector3 inertia(Rigidbody& b, const std::vector<Part>& parts) const;
  void makeBody(Rigidbody& b, const Pose& pose, btCollisionShape* shape, const btVector3& inertia);
  void attachWheels(Rigidbody& b);
  void buildJoint(BallJoint& j);
  btDiscreteDynamicsWorld& bullet();

  PhysicsWorld& world_;
  PhysicsRegistry& registry_;
};

}  // namespace ca
