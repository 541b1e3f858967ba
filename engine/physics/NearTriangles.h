#pragma once
#include <vector>

#include <LinearMath/btTransform.h>

class btBvhTriangleMeshShape;
class btCollisionShape;
struct btQuantizedBvhNode;

namespace ca {

// The leaves of a triangle mesh's tree round a place, in the mesh's space,
// and a ray test among them. For a ray the box holds, the leaves a walk down
// the whole tree would test are among them and are tested alike; the walk
// keeps the first of two equally close triangles, so a tie is left to it.
class NearTriangles {
 public:
  // The leaves of `shape` (placed at `at`) whose bounds touch the world box.
  void gather(const btBvhTriangleMeshShape& shape, const btTransform& at, const btVector3& min, const btVector3& max);
  // Whether these are the leaves of `shape`.
  bool of(const btCollisionShape* shape) const { return shape && shape == asShape_; }

  // The closest triangle the world ray from..to meets, as the shape's own
  // ray test reports it: its fraction and world normal. Undecided (false)
  // for a ray the box does not hold or two triangles at the same distance.
  struct Hit {
    bool found = false;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
  };
  // The shape is to be where it was gathered (`at`, bit for bit).
  bool raycast(const btVector3& from, const btVector3& to, const btTransform& at, unsigned int flags, Hit& hit) const;

  // Where a part of the mesh's vertices and indices lie.
  struct Part {
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int stride = 0, indexStride = 0;
    bool wideIndices = false;  // 32-bit, else 16-bit
  };

 private:
  const btBvhTriangleMeshShape* shape_ = nullptr;
  const btCollisionShape* asShape_ = nullptr;
  btTransform at_, toMesh_;
  std::vector<Part> parts_;
  btVector3 scale_;
  btVector3 min_, max_;  // the box in the mesh's space
  std::vector<const btQuantizedBvhNode*> leaves_;
};

}  // namespace ca
