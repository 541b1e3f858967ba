#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

class btBvhTriangleMeshShape;
class btOptimizedBvh;
class btTriangleMesh;

namespace ca {

// A concave mesh's triangles as Bullet reads them, with their bounds and the
// tree over them. Building a course ground's tree takes tens of milliseconds
// and every race builds its ground again, the same as last time when the
// race is started again or the next race runs the same course. So the last
// few built are kept and found again by what they were built from: every bit
// of every corner, the indices and the scale. What is found is what a fresh
// build gives, as it is that build, shared by every shape made from it.
class MeshTree {
 public:
  static constexpr size_t kKept = 4;  // how many are kept, the last asked for

  // The tree of `triangles` over `vertices`, each corner scaled by `scale`.
  static std::shared_ptr<const MeshTree> Of(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                            Vector3 scale);

  // A shape over the triangles and their tree; it must not outlive this.
  std::unique_ptr<btBvhTriangleMeshShape> makeShape() const;

  MeshTree(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 scale);
  ~MeshTree();
  MeshTree(const MeshTree&) = delete;
  MeshTree& operator=(const MeshTree&) = delete;

 private:
  bool builtFrom(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 scale) const;

  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  Vector3 scale_;
  std::unique_ptr<btTriangleMesh> mesh_;
  struct FreeTree {
    void operator()(btOptimizedBvh* tree) const;
  };
  std::unique_ptr<btOptimizedBvh, FreeTree> tree_;
};

}  // namespace ca
