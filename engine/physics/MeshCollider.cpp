/*
 * Builds the Bullet shape of a mesh collider: a triangle tree when isConcave holds, a convex hull
 * otherwise, and an empty shape when the mesh cannot be used. The choice depends on the attached
 * body as well as on the convex flag, so describeShape puts its outcome into the key along with
 * the mesh's identity and version.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <cstdint>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/base/Log.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/MeshTree.h"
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
  // Fewer than three indices do not make one triangle. The problem text stays empty unless
  // IsConsistent was reached and filled it.
  if (!m || m->triangles().size() < 3 || !m->IsConsistent(&problem)) {
    Log::Warning("MeshCollider on \"" + gameObject().name + "\" has no usable mesh" +
                 (problem.empty() ? std::string() : ": " + problem) + "; it collides with nothing");
    // The caller still gets a shape object, so it needs no case for a missing one.
    return std::make_unique<btEmptyShape>();
  }
  const auto& v = m->vertices();
  Rigidbody* body = attachedRigidbody();
  if (!convex && body && !body->isKinematic())
    Log::Warning("MeshCollider on \"" + gameObject().name +
                 "\" moves with a dynamic body, which needs a convex mesh; using the mesh's convex hull");
  if (!isConcave()) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once for all points instead of
    // once per point.
    for (const Vector3& p : v) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
    hull->recalcLocalAabb();
    return hull;
  }
  tree_ = MeshTree::Of(v, m->triangles(), scale);
  return tree_->makeShape();
}

bool MeshCollider::isConcave() const {
  Rigidbody* body = attachedRigidbody();
  // Concave needs the convex flag off and either no body or a kinematic one. Switching a body
  // between kinematic and dynamic can therefore change the shape, though no field here changes.
  return !convex && !(body && !body->isKinematic());
}

float MeshCollider::volume(Vector3 scale) const {
  const Mesh* m = mesh();
  if (!m) return 0;
  Vector3 size = Vector3::Scale(m->bounds().size(), scale);
  // The volume of the scaled bounding box stands in for the mesh's own. Bounds of 2 by 1 by 4 at
  // scale (1, -1, 1) give 8, as the sign of a mirrored scale is dropped.
  return std::fabs(size.x * size.y * size.z);
}

void MeshCollider::describeShape(std::vector<double>& key) const {
  const Mesh* m = mesh();
  auto address = reinterpret_cast<uintptr_t>(m);
  // A double holds whole numbers exactly only up to 53 bits, so the address goes in as two halves
  // of 32. The version catches a mesh edited at the same address.
  key.insert(key.end(), {static_cast<double>(address & 0xffffffffu), static_cast<double>(address >> 32),
                         m ? static_cast<double>(m->version()) : 0.0, isConcave() ? 1.0 : 0.0});
}

}  // namespace ca
