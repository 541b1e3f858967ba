#include "engine/physics/NearTriangles.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace ca {
namespace {

constexpr btScalar kInside = 0.25f;  // metres a ray keeps from the sides of the box

// One triangle's hit, as the world's ray test would report it.
struct OneTriangle final : btTriangleRaycastCallback {
  OneTriangle(const btVector3& from, const btVector3& to, unsigned int flags, const btMatrix3x3& basis)
      : btTriangleRaycastCallback(from, to, flags), basis(basis) {}
  btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int, int) override {
    hit = true;
    normal = basis * normalLocal;
    return fraction;
  }
  const btMatrix3x3& basis;
  bool hit = false;
  btVector3 normal{0, 0, 0};
};

// Where a part of the mesh lies; false for a layout other than the one our
// meshes are built in (float vertices, 16- or 32-bit indices). Our meshes
// hold their own arrays, so what the lock hands out stays put while the
// mesh is unchanged.
bool ReadPart(const btStridingMeshInterface& mesh, int part, NearTriangles::Part& out) {
  int count, faces;
  PHY_ScalarType type, indexType;
  auto& m = const_cast<btStridingMeshInterface&>(mesh);
  m.getLockedReadOnlyVertexIndexBase(&out.vertices, count, type, out.stride, &out.indices, out.indexStride, faces,
                                     indexType, part);
  m.unLockReadOnlyVertexBase(part);
  out.wideIndices = indexType == PHY_INTEGER;
  return type == PHY_FLOAT && (indexType == PHY_INTEGER || indexType == PHY_SHORT);
}

// The three corners of a triangle of the mesh, scaled as the mesh is.
void Corners(const NearTriangles::Part& part, const btVector3& scale, int index, btVector3 out[3]) {
  const unsigned char* face = part.indices + index * part.indexStride;
  for (int j = 2; j >= 0; --j) {
    int v = part.wideIndices ? reinterpret_cast<const unsigned int*>(face)[j]
                             : reinterpret_cast<const unsigned short*>(face)[j];
    const float* p = reinterpret_cast<const float*>(part.vertices + v * part.stride);
    out[j] = btVector3(p[0] * scale.getX(), p[1] * scale.getY(), p[2] * scale.getZ());
  }
}

}  // namespace

void NearTriangles::gather(const btBvhTriangleMeshShape& shape, const btTransform& at, const btVector3& min,
                           const btVector3& max) {
  shape_ = nullptr;
  asShape_ = nullptr;
  leaves_.clear();
  auto* bvh = const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();
  if (!bvh || !bvh->isQuantized()) return;
  // Where each part of the mesh lies, read once for every ray of the step.
  const btStridingMeshInterface& mesh = *shape.getMeshInterface();
  parts_.resize(mesh.getNumSubParts());
  for (int part = 0; part < mesh.getNumSubParts(); ++part)
    if (!ReadPart(mesh, part, parts_[part])) return;
  scale_ = mesh.getScaling();
  at_ = at;
  toMesh_ = at.inverse();
  // The box's corners in the mesh's space, and the box round them.
  const btTransform& toMesh = toMesh_;
  min_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  max_ = -min_;
  for (int c = 0; c < 8; ++c) {
    btVector3 corner(c & 1 ? max.x() : min.x(), c & 2 ? max.y() : min.y(), c & 4 ? max.z() : min.z());
    btVector3 p = toMesh * corner;
    min_.setMin(p);
    max_.setMax(p);
  }
  unsigned short qmin[3], qmax[3];
  bvh->quantizeWithClamp(qmin, min_, 0);
  bvh->quantizeWithClamp(qmax, max_, 1);
  const auto& nodes = bvh->getQuantizedNodeArray();
  if (nodes.size() == 0) return;
  // The tree's nodes in walk order; a subtree that misses the box is passed over whole.
  const btQuantizedBvhNode* root = &nodes[0];
  int end = root->isLeafNode() ? 1 : root->getEscapeIndex();
  for (int i = 0; i < end;) {
    const btQuantizedBvhNode& n = nodes[i];
    bool overlap = testQuantizedAabbAgainstQuantizedAabb(qmin, qmax, n.m_quantizedAabbMin, n.m_quantizedAabbMax);
    if (n.isLeafNode()) {
      if (overlap) leaves_.push_back(&n);
      ++i;
    } else {
      i += overlap ? 1 : n.getEscapeIndex();
    }
  }
  shape_ = &shape;
  asShape_ = &shape;
}

bool NearTriangles::raycast(const btVector3& from, const btVector3& to, const btTransform& at, unsigned int flags,
                            Hit& hit) const {
  hit = Hit{};
  if (!shape_ || std::memcmp(&at, &at_, sizeof at) != 0) return false;
  // `at` is `at_` to the bit, so its inverse is the one kept.
  btVector3 source = toMesh_ * from, target = toMesh_ * to;
  for (int k = 0; k < 3; ++k)
    if (std::min(source[k], target[k]) - kInside < min_[k] || std::max(source[k], target[k]) + kInside > max_[k])
      return false;
  auto* bvh = const_cast<btBvhTriangleMeshShape*>(shape_)->getOptimizedBvh();
  // The ray as the tree walk sets it up: its bounds for the quantized test,
  // and its inverse direction and length for the test against each box.
  btVector3 direction = target - source;
  direction.safeNormalize();
  btScalar lambdaMax = direction.dot(target - source);
  for (int k = 0; k < 3; ++k) direction[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
  unsigned int sign[3] = {direction[0] < 0, direction[1] < 0, direction[2] < 0};
  btVector3 rayMin = source, rayMax = source;
  rayMin.setMin(target);
  rayMax.setMax(target);
  unsigned short qmin[3], qmax[3];
  bvh->quantizeWithClamp(qmin, rayMin, 0);
  bvh->quantizeWithClamp(qmax, rayMax, 1);
  for (const btQuantizedBvhNode* n : leaves_) {
    if (!testQuantizedAabbAgainstQuantizedAabb(qmin, qmax, n->m_quantizedAabbMin, n->m_quantizedAabbMax)) continue;
    btVector3 bounds[2] = {bvh->unQuantize(n->m_quantizedAabbMin), bvh->unQuantize(n->m_quantizedAabbMax)};
    btScalar param = 1;
    if (!btRayAabb2(source, direction, sign, bounds, param, 0, lambdaMax)) continue;
    btVector3 corners[3];
    Corners(parts_[n->getPartId()], scale_, n->getTriangleIndex(), corners);
    OneTriangle one(source, target, flags, at_.getBasis());
    one.processTriangle(corners, n->getPartId(), n->getTriangleIndex());
    if (!one.hit) continue;
    if (hit.found && one.m_hitFraction == hit.fraction) return false;  // a tie: the walk's order decides
    if (!hit.found || one.m_hitFraction < hit.fraction) hit = Hit{true, one.m_hitFraction, one.normal};
  }
  return true;
}

}  // namespace ca
