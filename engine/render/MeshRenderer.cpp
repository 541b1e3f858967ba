/*
 * Lists enabled mesh renderers, works out their world bounds and counts changes among the static
 * ones. A reader of StaticVersion() can compare it with a number it kept to learn that the static
 * set may have changed.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/base/LiveList.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Matrix4.h"

namespace ca {

CA_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::DeclareSchema(SchemaBuilder<MeshRenderer>& s) {
  s.field("material", &MeshRenderer::material)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .field("isStatic", &MeshRenderer::isStatic);
}

namespace {
// Starts at 1, so a kept value of 0 never matches at first.
uint64_t staticVersion = 1;
}

uint64_t MeshRenderer::StaticVersion() { return staticVersion; }

MeshFilter* MeshRenderer::filter() const { return gameObject().GetComponent<MeshFilter>(); }

Bounds MeshRenderer::worldBounds() const {
  const Transform& t = transform();
  return worldBounds(Matrix4::TRS(t.position(), t.rotation(), t.lossyScale()));
}

Bounds MeshRenderer::worldBounds(const Matrix4& m) const {
  MeshFilter* f = filter();
  // Without a mesh, the matrix applied to the origin gives the object's position.
  if (!f || !f->mesh) return {m.MultiplyPoint({}), {}};
  const Bounds& local = f->mesh->bounds();
  Vector3 c = m.MultiplyPoint(local.center);
  // Extents of the rotated box: sum of the absolute axis contributions.
  Vector3 e;
  for (int row = 0; row < 3; ++row) {
    // Absolute values keep opposite axes from cancelling. A box with extents 4, 1, 1 turned 45
    // degrees about Y gets x = 0.707 * 4 + 0.707 * 1, about 3.54.
    float v = std::fabs(m.at(row, 0)) * local.extents.x + std::fabs(m.at(row, 1)) * local.extents.y +
              std::fabs(m.at(row, 2)) * local.extents.z;
    (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
  }
  return {c, e};
}

void MeshRenderer::OnEnable() {
  LiveList<MeshRenderer>::add(this);
  if (isStatic) ++staticVersion;
}
void MeshRenderer::OnDisable() {
  LiveList<MeshRenderer>::remove(this);
  if (isStatic) ++staticVersion;
}
MeshRenderer::~MeshRenderer() {
  LiveList<MeshRenderer>::remove(this);
  // Destroying a renderer that was already disabled counts again; only the difference matters, not
  // the size of the step.
  if (isStatic) ++staticVersion;
}

}  // namespace ca
