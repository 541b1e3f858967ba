#pragma once
#include "engine/mesh/Mesh.h"
#include "engine/object/Asset.h"
#include "engine/physics/Collider.h"

namespace ca {

class MeshTree;

// A triangle mesh: the course, ramps. Concave meshes suit static and
// kinematic objects; under a moving body the mesh's convex hull is used.
// Without a mesh of its own it takes the MeshFilter's mesh of its object.
class MeshCollider final : public Collider {
  CA_COMPONENT(MeshCollider)
 public:
  Asset<Mesh> sharedMesh;
  bool convex = false;

  MeshCollider();
  ~MeshCollider() override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;
  float volume(Vector3 scale) const override;
  void describeShape(std::vector<double>& key) const override;
  bool isConcave() const override;

 private:
  const Mesh* mesh() const;
  std::shared_ptr<const MeshTree> tree_;  // what a concave shape points into
};

}  // namespace ca
