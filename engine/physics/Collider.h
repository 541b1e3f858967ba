#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/Pose.h"

class btCollisionObject;
class btCollisionShape;

namespace ca {

class PhysicsWorld;
class Rigidbody;

// A shape that takes part in physics. Under a Rigidbody (on its object or a
// descendant) it moves with that body, and all such solid colliders form one
// compound; otherwise it is static and follows its transform. A trigger
// reports overlaps instead of colliding. Switching it off ends its contacts.
class Collider : public Behaviour {
  CA_COMPONENT(Collider)
 public:
  bool isTrigger = false;
  Vector3 center;            // offset in the object's local space
  float friction = 0.6f;     // contacts use the average of both sides
  float bounciness = 0.0f;   // 0..1, averaged like friction

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const { return host_; }

  Collider();
  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape at the object's world `scale`, centred on the collider's origin.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) = 0;
  // Volume at `scale`, which weighs the collider in a body's centre of mass.
  virtual float volume(Vector3 scale) const = 0;
  // Appends every setting the shape depends on; a change rebuilds the shape.
  virtual void describeShape(std::vector<double>& key) const = 0;
  // A concave shape (a triangle mesh) cannot be part of a moving body.
  virtual bool isConcave() const { return false; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class ContactTracker;
  // Everything the Bullet side of the collider depends on, into `key`.
  void shapeKey(Vector3 scale, std::vector<double>& key) const;
  // Placement of the shape (centre applied) for a world or body-relative pose.
  void shapePlacement(const Pose& pose, Vector3& position, Quaternion& rotation) const;

  uint64_t seq_ = 0;            // registration order in the world; 0 when not registered
  Rigidbody* host_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::vector<double> builtKey_;
  std::unique_ptr<btCollisionObject> object_;  // own Bullet object: static colliders and triggers
  int childIndex_ = -1;                        // place in the host's compound
  Pose lastPose_;                              // world pose (own object) or pose in the host
  size_t chainKey_ = 0;                        // the parents it was attached under
};

}  // namespace ca
