#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/PlacedBy.h"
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
// Its settings are written through setters, which tell its transform, so a
// collider at rest costs the physics step nothing until one changes.
class Collider : public Behaviour {
  CA_COMPONENT(Collider)
 public:
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // Offset in the object's local space.
  const Vector3& center() const { return center_; }
  void setCenter(Vector3 center);
  // Contacts use the average of both sides.
  float friction() const { return friction_; }
  void setFriction(float friction);
  // 0..1, averaged like friction.
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const { return physics_.host; }

  Collider();
  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape at the object's world `scale`, centred on the collider's origin.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) = 0;
  // Volume at `scale`, which weighs the collider in a body's centre of mass.
  virtual float volume(Vector3 scale) const = 0;
  // A concave shape (a triangle mesh) cannot be part of a moving body.
  virtual bool isConcave() const { return false; }
  // Everything the Bullet side of the collider depends on, into `key`.
  void shapeKey(Vector3 scale, std::vector<double>& key) const;
  // Whether that is still `key`.
  bool keyMatches(Vector3 scale, const std::vector<double>& key) const;
  // Whether it is still the key the world built from (physics().builtKey).
  // A match is remembered with the settings it was found for; while they
  // stay the same bit for bit, the answer is known without the key.
  bool keyStillMatches(Vector3 scale);
  static constexpr size_t kWatchedShapeBytes = 16;
  // Placement of the shape (centre applied) for a world or body-relative pose.
  void shapePlacement(const Pose& pose, Vector3& position, Quaternion& rotation) const;

  // What the physics world builds and keeps for this collider; only the
  // world's parts (its builder, sync and contacts) touch it.
  struct Physics {
    uint64_t seq = 0;  // registration order in the world; 0 when not registered
    Rigidbody* host = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<double> builtKey;
    // The settings builtKey was last found to match (keyStillMatches); the
    // builder forgets them when it writes the key.
    struct KeySeen {
      bool valid = false;
      bool isTrigger = false;
      float friction = 0, bounciness = 0;
      Vector3 scale;
      std::array<std::byte, kWatchedShapeBytes> shape{};
    } keySeen;
    std::unique_ptr<btCollisionObject> object;  // own Bullet object: static colliders and triggers
    bool objectHasBody = false;                 // the own object was built for a collider carried by a body
    int objectLayer = 0;                        // the layer the own object filters its pairs by
    int childIndex = -1;                        // place in the host's compound
    Pose lastPose;                              // world pose (own object) or pose in the host
    Vector3 lastCenter;                         // the centre it was placed with at that pose
    size_t chainKey = 0;                        // the parents it was attached under
    // The pose the step works from (world, or in the host) and what it came
    // from, kept while that is unchanged; placedChainKey is the chainKey it
    // was checked against.
    Pose placedPose;
    PlacedBy placedBy;
    size_t placedChainKey = 0;
    // The behaviours that hear about its contacts (ContactTracker), as
    // they were found on its object and its body's object at these
    // versions of their component lists.
    struct Listeners {
      bool found = false;
      uint64_t objectVersion = 0;
      ObjectId body;  // the body's object when it is another: none otherwise
      uint64_t bodyVersion = 0;
      std::vector<Behaviour*> behaviours;
    } listeners;
  };
  Physics& physics() { return physics_; }
  const Physics& physics() const { return physics_; }

 protected:
  // Appends every setting the shape depends on; a change rebuilds the shape.
  virtual void describeShape(std::vector<double>& key) const = 0;
  // Where a shape made only from its own fields keeps them (at most
  // kWatchedShapeBytes), so a check can compare them in place; a shape that
  // depends on more (a mesh) says false and is described each time. Only a
  // shape whose fields are written through setters that call
  // settingsChanged says true: such a collider can rest.
  virtual bool watchedShape(std::span<const std::byte>&) const { return false; }
  // Tells the collider's transform (and so whoever watches it) that a setting changed.
  void settingsChanged();
  // Every setter's one form, as Rigidbody's: the setting takes the value, then the change is told.
  template <class T>
  void setSetting(T& setting, T value) {
    setting = value;
    settingsChanged();
  }

 private:
  friend class BodySync;  // lets only colliders with watched shapes rest
  bool isTrigger_ = false;
  Vector3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  Physics physics_;
};

}  // namespace ca
