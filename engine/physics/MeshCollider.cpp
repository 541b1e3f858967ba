#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <cstdint>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/base/Log.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

namespace ca {

CA_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::DeclareSchema(SchemaBuilder<MeshCollider>& s) {
  s.inherit<Collider>().field("sharedMesh", &MeshCollider::sharedMesh).field("convex", &MeshCollider::convex);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

const Mesh* MeshCollider::mesh() const {
  if (sharedMesh) return sharedMesh.get();
  if (auto* filter = GetComponent<MeshFilter>(); filter && filter->mesh) return filter->mesh.get();
  return nullptr;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vector3 scale) {
  const Mesh* m = mesh();
  std::string problem;
  if (!m || m->triangles().size() < 3 || !m->IsConsistent(&problem)) {
    Log::Warning("MeshCollider on \"" + gameObject().name + "\" has no usable mesh" +
                 (problem.empty() ? std::string() : ": " + problem) + "; it collides with nothing");
    return std::make_unique<btEmptyShape>();
  }
  const auto& v = m->vertices();
  Rigidbody* body = attachedRigidbody();
  if (!convex && body && !body->isKinematic)
    Log::Warning("MeshCollider on \"" + gameObject().name +
                 "\" moves with a dynamic body, which needs a convex mesh; using the mesh's convex hull");
  if (!isConcave()) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& p : v) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
    hull->recalcLocalAabb();
    return hull;
  }
  // The mesh is indexed already: its vertices go in as they are and the
  // triangles name them, instead of a search for each corner among all the
  // vertices so far (which makes a large ground take seconds).
  triangles_ = std::make_unique<btTriangleMesh>();
  const auto& t = m->triangles();
  triangles_->preallocateVertices(static_cast<int>(v.size()));
  triangles_->preallocateIndices(static_cast<int>(t.size()));
  for (const Vector3& p : v) triangles_->findOrAddVertex(ToBt(Vector3::Scale(p, scale)), false);
  for (size_t i = 0; i + 2 < t.size(); i += 3) triangles_->addTriangleIndices(t[i], t[i + 1], t[i + 2]);
  return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

bool MeshCollider::isConcave() const {
  Rigidbody* body = attachedRigidbody();
  return !convex && !(body && !body->isKinematic);
}

float MeshCollider::volume(Vector3 scale) const {
  const Mesh* m = mesh();
  if (!m) return 0;
  Vector3 size = Vector3::Scale(m->bounds().size(), scale);
  return std::fabs(size.x * size.y * size.z);
}

void MeshCollider::describeShape(std::vector<double>& key) const {
  const Mesh* m = mesh();
  auto address = reinterpret_cast<uintptr_t>(m);
  key.insert(key.end(), {static_cast<double>(address & 0xffffffffu), static_cast<double>(address >> 32),
                         m ? static_cast<double>(m->version()) : 0.0, isConcave() ? 1.0 : 0.0});
}

}  // namespace ca
