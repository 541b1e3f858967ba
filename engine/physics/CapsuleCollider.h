#pragma once
#include "engine/physics/Collider.h"

namespace ca {

class CapsuleCollider final : public Collider {
  CA_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // the long axis: 0 x, 1 y, 2 z

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;
  float volume(Vector3 scale) const override;
  void describeShape(std::vector<double>& key) const override;

 private:
  // Scaled radius and length of the straight part.
  void dimensions(Vector3 scale, float& r, float& straight) const;
};

}  // namespace ca
