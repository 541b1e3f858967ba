/*
 * Stores tyre mark sections in a fixed ring and turns them into a mesh. Awake sizes the ring and
 * provides the mesh, which must happen before sections are added. AddSkidMark writes a section,
 * works out its edges from the previous one and sets a flag; LateUpdate rebuilds the whole mesh
 * when that flag is set. Callers keep the returned number and pass it back to continue their
 * trail.
 */
#include "vehicles/SkidmarkManager.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"

namespace ca {

CA_REGISTER_COMPONENT(SkidmarkManager)

void SkidmarkManager::DeclareSchema(SchemaBuilder<SkidmarkManager>& s) {
  s.field("maxMarks", &SkidmarkManager::maxMarks)
      .field("markWidth", &SkidmarkManager::markWidth)
      .field("groundOffset", &SkidmarkManager::groundOffset);
}

void SkidmarkManager::Awake() {
  if (maxMarks < 1) {
    Log::Error("SkidmarkManager on \"" + gameObject().name + "\": maxMarks " + std::to_string(maxMarks) +
               " leaves no room for marks; using 1");
    maxMarks = 1;
  }
  skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<MeshFilter>();
  if (!filter->mesh) filter->mesh = Asset<Mesh>("Skidmarks", std::make_shared<Mesh>());
}

// The mesh is built in world coordinates.
void SkidmarkManager::Start() {
  if (transform().position().sqrMagnitude() > 0) transform().setPosition(Vector3::zero());
}

Mesh* SkidmarkManager::mesh() const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

int SkidmarkManager::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
  intensity = std::min(intensity, 1.0f);
  if (intensity < 0 || skidmarks.empty()) return -1;
  // Numbers keep growing while slots are reused: with 1024 slots, section 1030 overwrites slot 6.
  markSection& s = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
  s.pos = pos + normal * groundOffset;
  s.normal = normal;
  s.intensity = intensity;
  s.lastIndex = lastIndex;
  // A trail's first section has no direction yet, so its edges wait for the second; until then
  // drawable keeps it out of the mesh.
  if (lastIndex != -1) {
    markSection& previous = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
    Vector3 across = Vector3::Cross(s.pos - previous.pos, normal).normalized();
    s.posl = s.pos + across * (markWidth * 0.5f);
    s.posr = s.pos - across * (markWidth * 0.5f);
    s.tangent = {across.x, across.y, across.z, 1};
    // A trail's first section takes the second's edges, so the trail's first quad has no length.
    if (previous.lastIndex == -1) {
      previous.tangent = s.tangent;
      previous.posl = s.posl;
      previous.posr = s.posr;
    }
  }
  updated = true;
  return numMarks++;
}

// The previous section must still be in the ring. With 1030 added and 1024 slots, section 5 was
// overwritten by 1029, so section 6 can't be joined back to it.
bool SkidmarkManager::drawable(const markSection& s) const { return s.lastIndex != -1 && s.lastIndex > numMarks - maxMarks; }

void SkidmarkManager::LateUpdate() {
  // The flag stays set while nothing draws, so the first frame that draws catches up.
  if (Renderer::AnyDraws()) refreshMesh();  // nobody sees the mesh of a headless run
}

void SkidmarkManager::refreshMesh() {
  if (updated) rebuild();
}

void SkidmarkManager::rebuild() {
  updated = false;
  Mesh* m = mesh();
  if (!m) return;
  m->Clear();
  // Until the ring is full, only the first numMarks slots hold sections. Slot order doesn't
  // matter, as each section looks up its own predecessor.
  size_t slots = static_cast<size_t>(std::min(numMarks, maxMarks));
  size_t count = 0;
  // Counted with the same test as the fill loop below, so the arrays fit exactly; the two must
  // stay in step.
  for (size_t i = 0; i < slots; ++i) count += drawable(skidmarks[i]);

  std::vector<Vector3> vertices(count * 4), normals(count * 4);
  std::vector<Vector4> tangents(count * 4);
  std::vector<Color> colors(count * 4);
  std::vector<Vector2> uv(count * 4);
  std::vector<int> triangles(count * 6);
  size_t k = 0;
  for (size_t i = 0; i < slots; ++i) {
    const markSection& current = skidmarks[i];
    if (!drawable(current)) continue;
    const markSection& previous = skidmarks[static_cast<size_t>(current.lastIndex % maxMarks)];
    size_t v = k * 4;
    // Each quad gets its own four vertices, even where it meets its neighbour: the previous
    // section's edges, then the current one's.
    vertices[v] = previous.posl;
    vertices[v + 1] = previous.posr;
    vertices[v + 2] = current.posl;
    vertices[v + 3] = current.posr;
    normals[v] = normals[v + 1] = previous.normal;
    normals[v + 2] = normals[v + 3] = current.normal;
    tangents[v] = tangents[v + 1] = previous.tangent;
    tangents[v + 2] = tangents[v + 3] = current.tangent;
    colors[v] = colors[v + 1] = Color{0, 0, 0, previous.intensity};
    colors[v + 2] = colors[v + 3] = Color{0, 0, 0, current.intensity};
    uv[v] = {0, 0};
    uv[v + 1] = {1, 0};
    uv[v + 2] = {0, 1};
    uv[v + 3] = {1, 1};
    int b = static_cast<int>(v);
    size_t t = k * 6;
    // Two triangles with the same winding share the diagonal from b + 1 to b + 2; the second quad
    // uses 4, 6, 5 and 6, 7, 5.
    triangles[t] = b;
    triangles[t + 1] = b + 2;
    triangles[t + 2] = b + 1;
    triangles[t + 3] = b + 2;
    triangles[t + 4] = b + 3;
    triangles[t + 5] = b + 1;
    ++k;
  }
  m->SetVertices(std::move(vertices));
  m->SetNormals(std::move(normals));
  m->SetTangents(std::move(tangents));
  m->SetTriangles(std::move(triangles));
  m->SetColors(std::move(colors));
  m->SetUVs(std::move(uv));
}

}  // namespace ca
