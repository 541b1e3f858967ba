// Primitives and meshes built from vertex arrays.
#include <gtest/gtest.h>

#include "engine/mesh/Mesh.h"

namespace {

using namespace ca;

// Every triangle faces away from the centre (clockwise seen from outside), and normals point outwards.
void ExpectClosedOutward(const Mesh& m, const char* name) {
  // The primitives are centred on the origin, so the vector from the origin to a triangle's middle
  // serves as the outward direction. That holds only for convex shapes around the origin. A failed
  // ASSERT leaves just this helper, so the caller goes on to the next shape.
  std::string problem;
  ASSERT_TRUE(m.IsConsistent(&problem)) << name << ": " << problem;
  const auto& v = m.vertices();
  const auto& t = m.triangles();
  ASSERT_FALSE(t.empty()) << name;
  for (size_t i = 0; i < t.size(); i += 3) {
    Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    Vector3 face = Vector3::Cross(b - a, c - a);
    Vector3 centre = (a + b + c) / 3.0f;
    // A triangle with two corners in one place has no area, so its cross product has no direction
    // to test.
    if (face.sqrMagnitude() < 1e-12f) continue;  // sphere poles
    EXPECT_GT(Vector3::Dot(face, centre), 0) << name << " triangle " << i / 3;
    EXPECT_GT(Vector3::Dot(m.normals()[t[i]], centre), -1e-4f) << name << " vertex " << t[i];
  }
}

TEST(Mesh, PrimitivesFaceOutwards) {
  ExpectClosedOutward(*Mesh::Cube(), "cube");
  ExpectClosedOutward(*Mesh::Sphere(), "sphere");
  ExpectClosedOutward(*Mesh::Cylinder(), "cylinder");
}

TEST(Mesh, PrimitiveSizes) {
  EXPECT_EQ(Mesh::Cube()->bounds().size(), Vector3(1, 1, 1));
  // Extents are half the size: the sphere is 1 across, the cylinder 2 tall.
  EXPECT_NEAR(Mesh::Sphere()->bounds().extents.y, 0.5f, 1e-5);
  EXPECT_NEAR(Mesh::Cylinder()->bounds().extents.y, 1.0f, 1e-5);
  EXPECT_NEAR(Mesh::Plane()->bounds().size().x, 10.0f, 1e-5);
  // The plane faces up, the quad faces -Z (towards a camera looking along +Z).
  auto plane = Mesh::Plane();
  auto quad = Mesh::Quad();
  // Both meshes are flat, so the first triangle speaks for the whole.
  auto faceNormal = [](const Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    return Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).normalized();
  };
  EXPECT_NEAR(faceNormal(*plane).y, 1.0f, 1e-5);
  EXPECT_NEAR(faceNormal(*quad).z, -1.0f, 1e-5);
}

TEST(Mesh, ArraysMustAgreeWithTheVertices) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.SetTriangles({0, 1, 2});
  EXPECT_TRUE(m.IsConsistent());
  uint64_t v = m.version();
  // Two colours for three vertices: the setter takes them and raises the version, and only
  // IsConsistent reports the mismatch.
  m.SetColors({Color::black(), Color::black()});
  EXPECT_GT(m.version(), v);
  std::string problem;
  EXPECT_FALSE(m.IsConsistent(&problem));
  EXPECT_EQ(problem, "colours do not match the vertex count");
  // Without colours the mesh is valid again, which leaves the incomplete triangle as the sole
  // fault.
  m.SetColors({});
  m.SetTriangles({0, 1});
  EXPECT_FALSE(m.IsConsistent(&problem));
  m.Clear();
  EXPECT_TRUE(m.IsConsistent());
  EXPECT_EQ(m.vertexCount(), 0);
}

TEST(Mesh, BoundsFollowTheVertices) {
  Mesh m;
  m.SetVertices({{-1, 0, 2}, {3, 5, -4}});
  // Each axis is taken separately, so this corner mixes both points and is itself no vertex.
  EXPECT_EQ(m.bounds().min(), Vector3(-1, 0, -4));
  EXPECT_EQ(m.bounds().max(), Vector3(3, 5, 2));
}

}  // namespace
