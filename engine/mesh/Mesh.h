#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GpuResource.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/mesh/Bounds.h"

namespace ca {

// Triangles over vertex arrays. Every array but vertices and triangles is
// optional; one that is set has one entry per vertex. Changes reach the
// graphics backend on the next draw.
class Mesh {
 public:
  void Clear();
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> v);
  void SetTangents(std::vector<Vector4> v);
  void SetColors(std::vector<Color> v);
  void SetUVs(std::vector<Vector2> v);
  // Three indices per triangle, clockwise seen from the front.
  void SetTriangles(std::vector<int> indices);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<int>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Smooth normals from the triangles.
  void RecalculateNormals();
  const Bounds& bounds() const { return bounds_; }
  uint64_t version() const { return version_; }
  // Whether the arrays agree (every index names a vertex, optional arrays are
  // empty or one per vertex); what disagrees goes to `problem`.
  bool IsConsistent(std::string* problem = nullptr) const;

  // Primitives, one unit across, centred on the origin (the plane is 10 by 10, like a floor tile).
  static std::shared_ptr<Mesh> Cube();
  static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Cylinder(int segments = 24);
  static std::shared_ptr<Mesh> Plane(int cells = 10);
  static std::shared_ptr<Mesh> Quad();

  GpuSlot gpu;

 private:
  void changed();
  void verticesChanged();  // and the bounds with them
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<int> triangles_;
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace ca
