#include "engine/render/StaticBatches.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/object/GameObject.h"
#include "engine/base/LiveList.h"
#include "engine/render/Matrix4.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"

namespace ca {

namespace {

struct Key {
  const Material* material;
  int layer;
  bool cast, receive;
  int cellX, cellZ;
  auto tie() const { return std::tie(material, layer, cast, receive, cellX, cellZ); }
  bool operator<(const Key& o) const { return tie() < o.tie(); }
};

struct Merge {
  std::shared_ptr<Material> material;
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
};

void Append(Merge& out, const Mesh& mesh, const Transform& t) {
  Matrix4 model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
  // Normals go through the inverse transpose of the model's rotation and scale.
  Vector3 s = t.lossyScale();
  auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
  Quaternion r = t.rotation();
  int base = static_cast<int>(out.vertices.size());
  for (size_t i = 0; i < mesh.vertices().size(); ++i) {
    out.vertices.push_back(model.MultiplyPoint(mesh.vertices()[i]));
    Vector3 n = mesh.normals().empty() ? Vector3::up() : mesh.normals()[i];
    out.normals.push_back(r * Vector3{n.x * inv(s.x), n.y * inv(s.y), n.z * inv(s.z)});
    out.uv.push_back(mesh.uv().empty() ? Vector2{} : mesh.uv()[i]);
    out.colors.push_back(mesh.colors().empty() ? Color::white() : mesh.colors()[i]);
  }
  for (int i : mesh.triangles()) out.triangles.push_back(base + i);
}

}  // namespace

const std::vector<StaticBatches::Batch>& StaticBatches::current(bool* rebuilt) {
  bool stale = seen_ != MeshRenderer::StaticVersion();
  if (stale) rebuild();
  if (rebuilt) *rebuilt = stale;
  return batches_;
}

void StaticBatches::rebuild() {
  seen_ = MeshRenderer::StaticVersion();
  ++generation_;
  static const std::shared_ptr<Material> fallback = RenderAssets::LoadMaterial("Default");
  std::map<Key, Merge> merges;
  for (MeshRenderer* r : LiveList<MeshRenderer>::items()) {
    if (!r->isStatic) continue;
    MeshFilter* f = r->filter();
    if (!f || !f->mesh || !f->mesh->IsConsistent()) continue;
    std::shared_ptr<Material> material = r->material ? r->material.shared() : fallback;
    Vector3 c = r->worldBounds().center;
    Key key{material.get(), r->gameObject().layer, r->castShadows, r->receiveShadows,
            static_cast<int>(std::floor(c.x / kCell)), static_cast<int>(std::floor(c.z / kCell))};
    Merge& m = merges[key];
    m.material = material;
    Append(m, *f->mesh.get(), r->transform());
  }
  batches_.clear();
  for (auto& [key, m] : merges) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(m.vertices));
    mesh->SetNormals(std::move(m.normals));
    mesh->SetUVs(std::move(m.uv));
    mesh->SetColors(std::move(m.colors));
    mesh->SetTriangles(std::move(m.triangles));
    Bounds b = mesh->bounds();
    batches_.push_back({std::move(mesh), std::move(m.material), key.layer, key.cast, key.receive, b});
  }
}

}  // namespace ca
