/*
 * Works out world poses on demand by walking up the parents; no world pose is cached, so a write
 * to an ancestor shows at the next read. The world setters convert into the parent's space and end
 * in the inline local setters, which tell a watcher before they store the new value. SetParent
 * leaves the relinking to GameObject::reparent and then restores the world pose if asked.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(Transform)

void Transform::DeclareSchema(SchemaBuilder<Transform>& s) {
  s.field("localPosition", &Transform::localPosition_)
      .field("localRotation", &Transform::localRotation_)
      .field("localScale", &Transform::localScale_);
}

Transform::~Transform() {
  if (watcher_) tellWatcher();
}

void Transform::tellWatcher() {
  // The watch is cleared before the call, so that a watcher that watches again from inside
  // transformChanged keeps its new watch.
  TransformWatcher* watcher = watcher_;
  unwatch();
  watcher->transformChanged(watchId_);
}

void Transform::detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  ++parentChanges_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // Taken before reparent, while the old chain of parents still yields them.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  gameObject().reparent(newParent);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 becomes 3 locally. A parent scale of zero
    // cannot be divided out, so the world scale is then taken unchanged.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    // "Body/Wheel" splits into "Body" now and "Wheel" for the next round. Only the first child
    // with a matching name is followed, and an empty path gives this transform itself.
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name == head) {
        next = c;
        break;
      }
    at = next;
  }
  return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion world) {
  setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
  setPosition(p);
  setRotation(r);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotation, then position; IntoPose undoes them in the reverse order.
  Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::IntoPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale, Vector3 point) {
  Vector3 r = Quaternion::Inverse(rotation) * (point - position);
  // A zero scale has no inverse, so that axis becomes 0 rather than infinite.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(r.x, scale.x), div(r.y, scale.y), div(r.z, scale.z)};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // The recursion reaches the root first, so the levels are undone from the outermost inwards.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return IntoPose(localPosition_, localRotation_, localScale_, p);
}

void Transform::SetPositionAndRotationUnder(const Pose& parentPose, Vector3 position, Quaternion rotation) {
  setLocalPosition(IntoPose(parentPose.position, parentPose.rotation, parentPose.scale, position));
  setLocalRotation(Quaternion::Inverse(parentPose.rotation) * rotation);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  Vector3 d = worldTarget - position();
  // A target within about 1e-6 units gives no usable direction, and the rotation is left alone.
  if (d.sqrMagnitude() > 1e-12f) setRotation(Quaternion::LookRotation(d, up));
}

}  // namespace ca
