/*
 * Builds a coloured height grid from seeded noise when the object wakes, and gives it to a mesh
 * filter for drawing and to a mesh collider for contact. build() samples heightAt() at each grid
 * point, then colours the points by slope, height and further noise. drawn() derives the visible
 * mesh from that grid, while the collider keeps the full one. The shape depends on the fields
 * alone, so equal values give equal ground.
 */
#include "track/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "track/HiddenGround.h"

namespace ca {

CA_REGISTER_COMPONENT(Terrain)

void Terrain::DeclareSchema(SchemaBuilder<Terrain>& s) {
  s.field("size", &Terrain::size)
      .field("cellSize", &Terrain::cellSize)
      .field("seed", &Terrain::seed)
      .field("hillHeight", &Terrain::hillHeight)
      .field("flatRadius", &Terrain::flatRadius)
      .field("rise", &Terrain::rise)
      .field("flatArea", &Terrain::flatArea)
      .field("keepFlat", &Terrain::keepFlat)
      .field("covered", &Terrain::covered)
      .field("coveredHalfWidth", &Terrain::coveredHalfWidth)
      .field("coveredHeight", &Terrain::coveredHeight);
}

namespace {

// Just under the ground's collider, so the flat part never bumps a wheel.
constexpr float kFlatLevel = -0.02f;

// Mixes a lattice point and the seed in unsigned arithmetic, where overflow wraps by definition,
// and maps 16 bits to 0..1 inclusive. Equal inputs give equal values, so neighbouring cells agree
// at their shared corners.
float Hash(int x, int z, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float Noise(float x, float z, int seed) {
  // Floor, not a plain cast, keeps the cells even across zero: x = -0.25 falls in cell -1 with tx
  // 0.75.
  float fx = std::floor(x), fz = std::floor(z);
  int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  float tx = x - fx, tz = z - fz;
  // Eases the weights so that they are level at 0 and 1; with linear weights the ground would
  // crease along the cell borders.
  tx = tx * tx * (3 - 2 * tx);
  tz = tz * tz * (3 - 2 * tz);
  float a = Hash(ix, iz, seed) + (Hash(ix + 1, iz, seed) - Hash(ix, iz, seed)) * tx;
  float b = Hash(ix, iz + 1, seed) + (Hash(ix + 1, iz + 1, seed) - Hash(ix, iz + 1, seed)) * tx;
  return a + (b - a) * tz;
}

// Rolling hills: broad swells with smaller ones on top, 0..1.
float Hills(float x, float z, int seed) {
  return 0.6f * Noise(x / 140, z / 140, seed) + 0.3f * Noise(x / 55, z / 55, seed + 1) + 0.1f * Noise(x / 20, z / 20, seed + 2);
}

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

}  // namespace

float Terrain::heightAt(float x, float z) const {
  // How far outside the flat ground the point lies.
  float away = 1e9f;
  // The nearest flat area decides, and inside one the distance is negative. With flatRadius 30, a
  // point 50 m from a keepFlat entry gives 20, one 10 m away gives -20.
  for (const Vector3& p : keepFlat) away = std::min(away, std::hypot(x - p.x, z - p.z) - flatRadius);
  if (flatArea.x > 0 && flatArea.y > 0) away = std::min(away, std::max(std::fabs(x) - flatArea.x, std::fabs(z) - flatArea.y));
  // With no flat ground to measure from, each point counts as `rise` metres out, so the hills are
  // fully grown everywhere.
  if (keepFlat.empty() && !(flatArea.x > 0 && flatArea.y > 0)) away = rise;
  if (away <= 0) return kFlatLevel;
  // The lower bound of 1 avoids dividing by zero when rise is 0. With rise 60 and hillHeight 30, a
  // point 30 m out gets grow 0.5 and scale about 11.9, so it stays below 6 m.
  float grow = Smooth(away / std::max(rise, 1.0f));
  // Nearer the course, low mounds; farther out, the full hills.
  float scale = hillHeight * (0.35f + 0.65f * Smooth(away / std::max(3 * rise, 1.0f)));
  return kFlatLevel + grow * scale * Hills(x, z, seed);
}

std::shared_ptr<Mesh> Terrain::build() const {
  float cell = std::max(cellSize, 1.0f);
  // One more point than cells: 400 over 10 gives 41. At least two points keep the divisions below
  // from hitting zero. Past the cap the cells widen instead, because dx and dz come from the final
  // count and the grid still spans `size`.
  int nx = std::clamp(static_cast<int>(std::ceil(size.x / cell)) + 1, 2, kMaxSide);
  int nz = std::clamp(static_cast<int>(std::ceil(size.y / cell)) + 1, 2, kMaxSide);
  float dx = size.x / static_cast<float>(nx - 1), dz = size.y / static_cast<float>(nz - 1);
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  vertices.reserve(static_cast<size_t>(nx) * nz);
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      float x = -size.x / 2 + dx * i, z = -size.y / 2 + dz * j;
      vertices.push_back({x, heightAt(x, z), z});
    }
  const Color meadow{0.36f, 0.56f, 0.24f, 1}, lush{0.24f, 0.45f, 0.17f, 1}, dry{0.62f, 0.6f, 0.36f, 1}, rock{0.52f, 0.5f, 0.47f, 1};
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const Vector3& v = vertices[static_cast<size_t>(j) * nx + i];
      // Slope from the neighbours: steep faces show rock.
      const Vector3& e = vertices[static_cast<size_t>(j) * nx + std::min(i + 1, nx - 1)];
      const Vector3& n = vertices[static_cast<size_t>(std::min(j + 1, nz - 1)) * nx + i];
      // On the last column or row the neighbour is the point itself, so that axis adds no slope.
      float slope = std::max(std::fabs(e.y - v.y) / dx, std::fabs(n.y - v.y) / dz);
      Color c = Mix(lush, meadow, Noise(v.x / 35, v.z / 35, seed + 7));
      // Dry patches begin where this noise passes 0.55 and are complete at 0.8.
      c = Mix(c, dry, Smooth((Noise(v.x / 80, v.z / 80, seed + 9) - 0.55f) * 4));
      c = Mix(c, rock, Smooth((slope - 0.45f) * 3) * 0.8f + Smooth((v.y - hillHeight * 0.7f) / 10) * 0.5f);
      colors.push_back(c);
    }
  // Clockwise seen from above, like the engine's plane.
  std::vector<int> triangles;
  triangles.reserve(static_cast<size_t>(nx - 1) * (nz - 1) * 6);
  for (int j = 0; j + 1 < nz; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
      // The two triangles of a cell share the edge b-c and wind the same way; swapping two indices
      // would turn a face downwards.
      triangles.insert(triangles.end(), {a, c, b, b, c, d});
    }
  auto mesh = std::make_shared<Mesh>();
  // The colour loop reads the vertices, so they can be moved out only after it.
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  return mesh;
}

std::shared_ptr<Mesh> Terrain::drawn(const Mesh& grid) const {
  return CutHiddenGround(grid, {covered, coveredHalfWidth, coveredHeight}, kFlatLevel);
}

void Terrain::Awake() {
  auto mesh = build();
  MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<MeshFilter>();
  filter->mesh = Asset<Mesh>("Terrain", drawn(*mesh));
  auto* collider = gameObject().AddComponent<MeshCollider>();
  collider->sharedMesh = Asset<Mesh>("Terrain", mesh);
}

}  // namespace ca
