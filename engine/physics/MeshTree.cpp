#include "engine/physics/MeshTree.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <new>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/physics/BulletMath.h"

namespace ca {

namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

MeshTree::MeshTree(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 scale)
    : vertices_(vertices), triangles_(triangles), scale_(scale), mesh_(std::make_unique<btTriangleMesh>()) {
  // The mesh is indexed already: its vertices go in as they are and the
  // triangles name them, instead of a search for each corner among all the
  // vertices so far (which makes a large ground take seconds).
  mesh_->preallocateVertices(static_cast<int>(vertices.size()));
  mesh_->preallocateIndices(static_cast<int>(triangles.size()));
  for (const Vector3& p : vertices) mesh_->findOrAddVertex(ToBt(Vector3::Scale(p, scale)), false);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) mesh_->addTriangleIndices(triangles[i], triangles[i + 1], triangles[i + 2]);
  // What a shape building its own tree does: its bounds from the triangles,
  // then the tree within them. Later shapes take both as they are.
  btBvhTriangleMeshShape first(mesh_.get(), true, false);
  btVector3 min = first.getLocalAabbMin(), max = first.getLocalAabbMax();
  tree_.reset(new (btAlignedAlloc(sizeof(btOptimizedBvh), 16)) btOptimizedBvh());
  tree_->build(mesh_.get(), true, min, max);
  mesh_->setPremadeAabb(min, max);
}

MeshTree::~MeshTree() = default;

void MeshTree::FreeTree::operator()(btOptimizedBvh* tree) const {
  tree->~btOptimizedBvh();
  btAlignedFree(tree);
}

bool MeshTree::builtFrom(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 scale) const {
  return std::memcmp(&scale, &scale_, sizeof scale) == 0 && SameBits(triangles, triangles_) && SameBits(vertices, vertices_);
}

std::unique_ptr<btBvhTriangleMeshShape> MeshTree::makeShape() const {
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true, false);
  shape->setOptimizedBvh(tree_.get(), btVector3(1, 1, 1));  // the scale is in the corners
  return shape;
}

std::shared_ptr<const MeshTree> MeshTree::Of(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                             Vector3 scale) {
  static std::mutex lock;
  static std::deque<std::shared_ptr<const MeshTree>> kept;  // the last used first
  std::lock_guard<std::mutex> hold(lock);
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if ((*it)->builtFrom(vertices, triangles, scale)) {
      std::shared_ptr<const MeshTree> found = *it;
      kept.erase(it);
      kept.push_front(found);
      return found;
    }
  kept.push_front(std::make_shared<const MeshTree>(vertices, triangles, scale));
  if (kept.size() > kKept) kept.pop_back();
  return kept.front();
}

}  // namespace ca
