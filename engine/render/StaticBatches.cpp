#include "engine/render/StaticBatches.h"

#include <algorithm>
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

// Adds a renderer's mesh in world space to the merges `mergeOf` picks for
// its triangles; each merge gets the vertices its triangles use.
template <class MergeOf>
void Append(const Mesh& mesh, const Transform& t, MergeOf mergeOf) {
  Matrix4 model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
  // Normals go through the inverse transpose of the model's rotation and scale.
  Vector3 s = t.lossyScale();
  auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
  Quaternion r = t.rotation();
  std::vector<Vector3> world(mesh.vertices().size());
  for (size_t i = 0; i < world.size(); ++i) world[i] = model.MultiplyPoint(mesh.vertices()[i]);
  std::map<Merge*, std::vector<int>> remaps;  // per merge: the source vertex's index there, or -1
  const std::vector<int>& tris = mesh.triangles();
  for (size_t k = 0; k + 2 < tris.size(); k += 3) {
    Vector3 centroid = (world[tris[k]] + world[tris[k + 1]] + world[tris[k + 2]]) / 3.0f;
    Merge& out = mergeOf(centroid);
    std::vector<int>& remap = remaps[&out];
    if (remap.empty()) remap.assign(world.size(), -1);
    for (size_t j = k; j < k + 3; ++j) {
      auto i = static_cast<size_t>(tris[j]);
      if (remap[i] < 0) {
        remap[i] = static_cast<int>(out.vertices.size());
        out.vertices.push_back(world[i]);
        Vector3 n = mesh.normals().empty() ? Vector3::up() : mesh.normals()[i];
        out.normals.push_back(r * Vector3{n.x * inv(s.x), n.y * inv(s.y), n.z * inv(s.z)});
        out.uv.push_back(mesh.uv().empty() ? Vector2{} : mesh.uv()[i]);
        out.colors.push_back(mesh.colors().empty() ? Color::white() : mesh.colors()[i]);
      }
      out.triangles.push_back(remap[i]);
    }
  }
}

int CellOf(float v) { return static_cast<int>(std::floor(v / StaticBatches::kCell)); }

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
    // A piece goes whole into the square of its centre; a piece wider than a
    // square (the terrain) is cut along the squares, so its far parts are
    // culled and drawn without the near ground's shadows.
    Bounds bounds = r->worldBounds();
    bool cut = std::max(bounds.size().x, bounds.size().z) > kCell;
    Key key{material.get(), r->gameObject().layer(), r->castShadows, r->receiveShadows, CellOf(bounds.center.x),
            CellOf(bounds.center.z)};
    Append(*f->mesh.get(), r->transform(), [&](Vector3 centroid) -> Merge& {
      if (cut) key.cellX = CellOf(centroid.x), key.cellZ = CellOf(centroid.z);
      Merge& m = merges[key];
      m.material = material;
      return m;
    });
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
