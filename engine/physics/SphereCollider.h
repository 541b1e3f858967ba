#pragma once
#include "engine/physics/Collider.h"

namespace ca {

class SphereCollider final : public Collider {
  CA_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // scaled by the largest axis of the object's scale

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;
  float volume(Vector3 scale) const override;
  void describeShape(std::vector<double>& key) const override;
  bool watchedShape(std::span<const std::byte>& fields) const override;
};

}  // namespace ca
