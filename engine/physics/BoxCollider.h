#pragma once
#include "engine/physics/Collider.h"

namespace ca {

class BoxCollider final : public Collider {
  CA_COMPONENT(BoxCollider)
 public:
  Vector3 size = Vector3::one();  // in the object's local space

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;
  float volume(Vector3 scale) const override;
  void describeShape(std::vector<double>& key) const override;
  bool watchedShape(std::span<const std::byte>& fields) const override;
};

}  // namespace ca
