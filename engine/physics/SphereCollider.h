/*
 * A sphere-shaped collider whose single setting is its radius; the scale comes in as an argument
 * of the protected overrides that give shape and volume, so radius_ itself stays unscaled.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace ca {

class SphereCollider final : public Collider {
  CA_COMPONENT(SphereCollider)
 public:
  // Scaled by the largest axis of the object's scale.
  float radius() const { return radius_; }
  void setRadius(float radius) { setSetting(radius_, radius); }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;
  float volume(Vector3 scale) const override;
  void describeShape(std::vector<double>& key) const override;
  bool watchedShape(std::span<const std::byte>& fields) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace ca
