#include "engine/render/OcclusionCulling.h"

#include <cmath>

#include "engine/base/LiveList.h"
#include "engine/math/Mathf.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"

namespace ca {

namespace {

// Our depth targets keep 24 bits. At view depth z a step of the buffer spans
// about z² / (near × 2^24) metres; a box must lie this many steps behind the
// rectangle, which covers the rounding of depths interpolated across big triangles.
constexpr float kDepthSteps = 16;
constexpr float kDepthLevels = 16777216.0f;
// The eye must lie this much farther off the solid than the near plane reaches, and off the rectangle's plane.
constexpr float kSlack = 0.01f;

// The plane through a, b and c, facing the side `inside` lies on.
Vector4 PlaneThrough(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  float length = n.magnitude();
  if (!(length > 1e-12f)) return {};
  n = n * (1.0f / length);
  float d = -Vector3::Dot(n, a);
  if (Vector3::Dot(n, inside) + d < 0) n = n * -1.0f, d = -d;
  return {n.x, n.y, n.z, d};
}

float Distance(const Vector4& p, Vector3 x) { return p.x * x.x + p.y * x.y + p.z * x.z + p.w; }

// The least distance of a box's points from the plane (negative when some lie on its outer side).
float LeastDistance(const Vector4& p, const Bounds& b) {
  return Distance(p, b.center) - (std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z);
}

// The distance from `eye` to the box `local` placed by `model` (rotation and
// scale along the box's axes, as a renderer's model matrix is); -1 when the
// box is flat in some axis.
float DistanceToPlacedBox(Vector3 eye, const Matrix4& model, const Bounds& local) {
  Vector3 offset = eye - model.MultiplyPoint(local.center);
  float squares = 0;
  for (int axis = 0; axis < 3; ++axis) {
    Vector3 column{model.at(0, axis), model.at(1, axis), model.at(2, axis)};
    float length = column.magnitude();
    if (!(length > 0)) return -1;
    float half = (axis == 0 ? local.extents.x : axis == 1 ? local.extents.y : local.extents.z) * length;
    float gap = std::max(std::fabs(Vector3::Dot(offset, column)) / length - half, 0.0f);
    squares += gap * gap;
  }
  return std::sqrt(squares);
}

bool Within(Vector3 p, const Bounds& b) {
  const float slack = 1e-4f;
  return std::fabs(p.x - b.center.x) <= b.extents.x + slack && std::fabs(p.y - b.center.y) <= b.extents.y + slack &&
         std::fabs(p.z - b.center.z) <= b.extents.z + slack;
}

}  // namespace

void OcclusionCulling::prepare(const Camera& camera, float aspect) {
  volumes_.clear();
  eye_ = camera.transform().position();
  float near = camera.nearClipPlane;
  if (!(near > 0) || !(aspect > 0)) return;
  float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  // A look through the view's corner travels this many metres per metre of view depth.
  float secant = std::sqrt(1 + tanHalf * tanHalf * (1 + aspect * aspect));
  if (!std::isfinite(secant)) return;
  marginPerSquareMetre_ = kDepthSteps * secant / (near * kDepthLevels);

  for (Occluder* o : LiveList<Occluder>::items()) {
    MeshRenderer* r = o->gameObject().GetComponent<MeshRenderer>();
    if (!r || !r->isActiveAndEnabled()) continue;
    MeshFilter* f = r->filter();
    const Material* m = r->material.get();
    if (!f || !f->mesh || !f->mesh->IsConsistent() || !m || m->blends() || (m->shader != Shader::Lit && m->shader != Shader::Unlit))
      continue;
    std::optional<std::array<Vector3, 4>> corners = o->corners();
    if (!corners) {
      o->reportOutside("its size is not flat in exactly one axis and above zero in the others");
      continue;
    }
    const Bounds& local = f->mesh->bounds();
    std::array<Vector3, 4> q = *corners;
    if (!Within(q[0], local) || !Within(q[2], local)) {
      o->reportOutside("its rectangle reaches out of the mesh");
      continue;
    }
    const Transform& t = r->transform();
    Matrix4 model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
    Bounds world = r->worldBounds(model);
    if (Vector3::Distance(eye_, world.center) + world.extents.magnitude() > camera.cullDistance(r->gameObject().layer())) continue;
    float off = DistanceToPlacedBox(eye_, model, local);
    if (off < near * secant + kSlack) continue;

    for (Vector3& c : q) c = model.MultiplyPoint(c);
    Vector3 middle = (q[0] + q[2]) * 0.5f;
    Volume v;
    // The rectangle's plane faces away from the eye, which must lie clearly on one side.
    v[4] = PlaneThrough(q[0], q[1], q[2], eye_);
    if (!(Distance(v[4], eye_) > kSlack)) continue;
    v[4] = {-v[4].x, -v[4].y, -v[4].z, -v[4].w};
    bool flat = false;
    for (size_t i = 0; i < 4; ++i) {
      v[i] = PlaneThrough(eye_, q[i], q[(i + 1) % 4], middle);
      flat = flat || v[i] == Vector4{};
    }
    if (!flat) volumes_.push_back(v);
  }
}

bool OcclusionCulling::hidden(const Bounds& box) const {
  float far = Vector3::Distance(eye_, box.center) + box.extents.magnitude();
  float margin = marginPerSquareMetre_ * far * far;
  for (const Volume& v : volumes_) {
    if (LeastDistance(v[4], box) < margin) continue;
    bool inside = true;
    for (size_t i = 0; i < 4 && inside; ++i) inside = LeastDistance(v[i], box) >= 0;
    if (inside) return true;
  }
  return false;
}

}  // namespace ca
