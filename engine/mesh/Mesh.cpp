/*
 * Stores a mesh as separate arrays and generates basic shapes. The setters replace a whole array
 * and raise version_; a change of vertices also recomputes bounds_. Arrays may disagree while they
 * are being set one after another, so the setters accept anything and IsConsistent() does the
 * checking. The shapes collect their data in a Builder, which settles the winding and hands over
 * through the same setters.
 */
#include "engine/mesh/Mesh.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace ca {

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  // Also resets the bounds, since no vertices are left.
  verticesChanged();
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  verticesChanged();
}
void Mesh::SetNormals(std::vector<Vector3> v) {
  normals_ = std::move(v);
  changed();
}
void Mesh::SetTangents(std::vector<Vector4> v) {
  tangents_ = std::move(v);
  changed();
}
void Mesh::SetColors(std::vector<Color> v) {
  colors_ = std::move(v);
  changed();
}
void Mesh::SetUVs(std::vector<Vector2> v) {
  uv_ = std::move(v);
  changed();
}
void Mesh::SetTriangles(std::vector<int> indices) {
  triangles_ = std::move(indices);
  changed();
}

void Mesh::changed() { ++version_; }

void Mesh::verticesChanged() {
  changed();
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex: a default box sits at the origin and would stretch the bounds back
  // to it.
  bounds_ = {vertices_[0], {}};
  for (const Vector3& p : vertices_) bounds_.Encapsulate(p);
}

// Stops at the first problem and describes it if `problem` is given; on success the string is left
// untouched.
bool Mesh::IsConsistent(std::string* problem) const {
  auto fail = [&](const std::string& what) {
    if (problem) *problem = what;
    return false;
  };
  size_t n = vertices_.size();
  if (triangles_.size() % 3 != 0) return fail(std::to_string(triangles_.size()) + " triangle indices, not a multiple of 3");
  for (int i : triangles_)
    if (i < 0 || static_cast<size_t>(i) >= n)
      return fail("triangle index " + std::to_string(i) + " outside " + std::to_string(n) + " vertices");
  // An empty array means that the mesh lacks this attribute, which is allowed.
  auto fits = [&](size_t count) { return count == 0 || count == n; };
  if (!fits(normals_.size())) return fail("normals do not match the vertex count");
  if (!fits(tangents_.size())) return fail("tangents do not match the vertex count");
  if (!fits(colors_.size())) return fail("colours do not match the vertex count");
  if (!fits(uv_.size())) return fail("texture coordinates do not match the vertex count");
  return true;
}

// Averages the face normals around each vertex. Vertices shared by faces come out smooth, while
// duplicated ones keep a hard edge. If the mesh is inconsistent no index is followed and the
// normals are all zero.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> sum(vertices_.size());
  if (IsConsistent()) {
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
      int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
      // Left unnormalized on purpose: its length is twice the triangle's area, so larger triangles
      // weigh more in the sum.
      Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      sum[a] += n;
      sum[b] += n;
      sum[c] += n;
    }
  }
  for (Vector3& n : sum) n = n.normalized();
  SetNormals(std::move(sum));
}

namespace {

// Collects a primitive; triangles are turned so they face `outward` (clockwise seen from the front).
struct Builder {
  std::vector<Vector3> p, n;
  std::vector<Vector2> uv;
  std::vector<int> tri;
  int vertex(Vector3 pos, Vector3 normal, Vector2 t) {
    p.push_back(pos);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<int>(p.size()) - 1;
  }
  void triangle(int a, int b, int c, Vector3 outward) {
    // Swapping two corners reverses the winding, so callers may pass them in either order.
    if (Vector3::Dot(Vector3::Cross(p[b] - p[a], p[c] - p[a]), outward) < 0) std::swap(b, c);
    tri.insert(tri.end(), {a, b, c});
  }
  // The corners must follow the rim, since the quad is split along the line from a to c.
  void quad(int a, int b, int c, int d, Vector3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
  // Moves the arrays out, so a builder serves for one mesh.
  std::shared_ptr<Mesh> build() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::move(p));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(tri));
    return m;
  }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
  Builder b;
  const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(), Vector3::down(), Vector3::forward(), Vector3::back()};
  // Each face gets four vertices of its own, 24 in all, because a shared corner could hold just
  // one normal.
  for (Vector3 n : normals) {
    // For the top and bottom faces, up would be parallel to the normal and the cross product below
    // would be zero.
    Vector3 up = std::fabs(n.y) > 0.5f ? Vector3::forward() : Vector3::up();
    Vector3 right = Vector3::Cross(up, -n);
    Vector3 c = n * 0.5f;
    int v0 = b.vertex(c - right * 0.5f - up * 0.5f, n, {0, 0});
    int v1 = b.vertex(c - right * 0.5f + up * 0.5f, n, {0, 1});
    int v2 = b.vertex(c + right * 0.5f + up * 0.5f, n, {1, 1});
    int v3 = b.vertex(c + right * 0.5f - up * 0.5f, n, {1, 0});
    b.quad(v0, v1, v2, v3, n);
  }
  return b.build();
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
  Builder b;
  for (int i = 0; i <= rings; ++i) {
    float lat = Mathf::PI * (static_cast<float>(i) / rings - 0.5f);
    // The last column repeats the first one's position with u = 1, so the texture does not run
    // backwards across the seam. Sphere(8, 4) has 9 * 5 = 45 vertices.
    for (int j = 0; j <= segments; ++j) {
      float lon = 2 * Mathf::PI * j / segments;
      Vector3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      b.vertex(n * 0.5f, n, {static_cast<float>(j) / segments, static_cast<float>(i) / rings});
    }
  }
  int row = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      int a = i * row + j, c = (i + 1) * row + j;
      // The sphere is centred on the origin, so the sum of the corners points outwards.
      Vector3 out = (b.p[a] + b.p[a + 1] + b.p[c] + b.p[c + 1]).normalized();
      // At a pole a whole row falls on one point and one triangle of each cell has no area; these
      // two tests skip it.
      if (i > 0) b.triangle(a, a + 1, c + 1, out);
      if (i < rings - 1) b.triangle(a, c + 1, c, out);
    }
  return b.build();
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
  // Radius 0.5, height 2, like a pillar one unit across.
  Builder b;
  for (int j = 0; j <= segments; ++j) {
    float a = 2 * Mathf::PI * j / segments;
    Vector3 n{std::sin(a), 0, std::cos(a)};
    float u = static_cast<float>(j) / segments;
    // Bottom and top vertices alternate, so column j starts at index 2 * j.
    b.vertex(n * 0.5f + Vector3{0, -1, 0}, n, {u, 0});
    b.vertex(n * 0.5f + Vector3{0, 1, 0}, n, {u, 1});
  }
  for (int j = 0; j < segments; ++j) {
    int v = j * 2;
    // The sum of the two edge normals points out through the middle of the panel.
    b.quad(v, v + 1, v + 3, v + 2, b.n[v] + b.n[v + 2]);
  }
  // The caps repeat the rim vertices because their normals point along y, not sideways.
  for (float y : {-1.0f, 1.0f}) {
    Vector3 n{0, y, 0};
    int centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    int first = static_cast<int>(b.p.size());
    for (int j = 0; j <= segments; ++j) {
      float a = 2 * Mathf::PI * j / segments;
      b.vertex({std::sin(a) * 0.5f, y, std::cos(a) * 0.5f}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int j = 0; j < segments; ++j) b.triangle(centre, first + j, first + j + 1, n);
  }
  return b.build();
}

std::shared_ptr<Mesh> Mesh::Plane(int cells) {
  Builder b;
  int row = cells + 1;
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      float u = static_cast<float>(j) / cells, v = static_cast<float>(i) / cells;
      // Spans -5 to 5 in x and z whatever `cells` is, which changes just the density. It must not
      // be 0, as it is a divisor.
      b.vertex({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, Vector3::up(), {u, v});
    }
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      int a = i * row + j;
      // Adding `row` steps to the same column one line further in z.
      b.quad(a, a + row, a + row + 1, a + 1, Vector3::up());
    }
  return b.build();
}

std::shared_ptr<Mesh> Mesh::Quad() {
  // Faces -Z, towards a camera that looks along +Z.
  Builder b;
  Vector3 n = Vector3::back();
  int v0 = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  int v1 = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  int v2 = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
  int v3 = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
  // Seen from -Z the corners already run clockwise, so triangle() swaps nothing.
  b.quad(v0, v1, v2, v3, n);
  return b.build();
}

}  // namespace ca
