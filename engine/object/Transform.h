#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Hears once that a transform it watches changed: its local pose, its
// object's layer or the settings of a component that tells its transform
// (a collider's), or its end. The watch is over once heard; to hear of the
// next change the watcher watches again.
class TransformWatcher {
 public:
  virtual void transformChanged(uint32_t watchId) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale relative to the parent; every game object has exactly one.
class Transform final : public Component {
  CA_COMPONENT(Transform)
 public:
  ~Transform() override;

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(Vector3 p) {
    if (watchKinds_ & kWatchPose) [[unlikely]] poseWritten(p, localPosition_);
    localPosition_ = p;
  }
  void setLocalRotation(Quaternion q) {
    if (watchKinds_ & kWatchPose) [[unlikely]] poseWritten(q, localRotation_);
    localRotation_ = q;
  }
  void setLocalScale(Vector3 s) {
    if (watchKinds_ & kWatchPose) [[unlikely]] poseWritten(s, localScale_);
    localScale_ = s;
  }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or by path of names ("Body/Wheel").
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& other) const;

  Vector3 position() const;
  void setPosition(Vector3 world);
  Quaternion rotation() const;
  void setRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion r);
  // A local pose as a value, noted to be used later.
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  Pose localPose() const { return {localPosition_, localRotation_, localScale_}; }
  // SetPositionAndRotation as it went while the parent, a root, stood at
  // `parentPose` (noted then): to the bit the local pose it wrote then.
  void SetPositionAndRotationUnder(const Pose& parentPose, Vector3 position, Quaternion rotation);
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

  void Translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
  void Rotate(Vector3 eulerDegrees) { setLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

  // --- watching ---
  enum WatchKind : uint8_t {
    kWatchPose = 1,    // a write that changes the local pose
    kWatchObject = 2,  // the object's layer, or settings of a component that tells (objectChanged)
  };
  // One watcher at a time: `watcher` hears `watchId` at the first change of
  // `kinds` (and at the transform's end), and the watch is over.
  void watch(TransformWatcher& watcher, uint32_t watchId, uint8_t kinds) {
    watcher_ = &watcher;
    watchId_ = watchId;
    watchKinds_ = kinds;
  }
  void unwatch() {
    watcher_ = nullptr;
    watchKinds_ = 0;
  }
  const TransformWatcher* watcher() const { return watcher_; }
  uint32_t watchId() const { return watchId_; }
  // Tells the watcher that something of the object it may watch changed.
  void objectChanged() {
    if (watchKinds_ & kWatchObject) tellWatcher();
  }
  // Counts every change of any transform's parent, for a watcher that keeps
  // chains of parents: while it reads the same, every chain is as it was.
  static uint64_t parentChanges() { return parentChanges_; }

 private:
  friend class GameObject;
  friend class ObjectStore;
  friend class SceneBuilder;  // reads a new object's pose straight in
  void detach();
  // Bit for bit: the same value with the other sign of zero is a change too.
  template <class T>
  void poseWritten(const T& to, const T& from) {
    if (std::memcmp(&to, &from, sizeof to) != 0) tellWatcher();
  }
  void tellWatcher();
  // One level of InverseTransformPoint: from the space `pose` stands in into its own.
  static Vector3 IntoPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale, Vector3 point);

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  TransformWatcher* watcher_ = nullptr;
  uint32_t watchId_ = 0;
  uint8_t watchKinds_ = 0;
  static inline uint64_t parentChanges_ = 0;
};

}  // namespace ca
