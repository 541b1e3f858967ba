/*
 * A collider shaped as a box, whose size is scaled by the caller's scale when the shape, or its
 * volume, is worked out.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace ca {

class BoxCollider final : public Collider {
  CA_COMPONENT(BoxCollider)
 public:
  // In the object's local space.
  const Vector3& size() const { return size_; }
  void setSize(Vector3 size) { setSetting(size_, size); }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;
  float volume(Vector3 scale) const override;
  void describeShape(std::vector<double>& key) const override;
  bool watchedShape(std::span<const std::byte>& fields) const override;

 private:
  // Full edge lengths, halved only for Bullet.
  Vector3 size_ = Vector3::one();
};

}  // namespace ca
