// A course's tree is built once and found again for the same triangles: what
// is found is the tree Bullet builds for them, a shape over it answers rays as
// a shape that built its own, and anything else gets a tree of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshTree.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

using namespace ca;

namespace {

constexpr int kSide = 30;  // points a side

// Hilly ground, a grid of 2 m cells, its triangles clockwise from above; `seed` shifts the hills.
struct Grid {
  explicit Grid(float seed = 0) {
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        float x = (i - kSide / 2) * 2.0f, z = (j - kSide / 2) * 2.0f;
        vertices.push_back({x, 1.5f * std::sin(x * 0.21f + seed) * std::cos(z * 0.17f), z});
      }
    for (int j = 0; j + 1 < kSide; ++j)
      for (int i = 0; i + 1 < kSide; ++i) {
        int a = j * kSide + i, b = a + 1, c = a + kSide, d = c + 1;
        triangles.insert(triangles.end(), {a, c, b, b, c, d});
      }
  }
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

bool SameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }
bool SameBits(const btVector3& a, const btVector3& b) { return SameBits(&a, &b, 3 * sizeof(btScalar)); }

// Bullet's own way: the triangles into a mesh and a shape that builds its tree.
struct OwnTree {
  OwnTree(const Grid& g, Vector3 scale) {
    for (const Vector3& p : g.vertices) mesh.findOrAddVertex(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    for (size_t i = 0; i + 2 < g.triangles.size(); i += 3) mesh.addTriangleIndices(g.triangles[i], g.triangles[i + 1], g.triangles[i + 2]);
    shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
  }
  btTriangleMesh mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The closest hit of a ray on a shape placed at the origin: whether, where along, and its normal.
struct RayHit {
  bool found;
  btScalar fraction;
  btVector3 normal;
};
RayHit Cast(btBvhTriangleMeshShape& shape, const btVector3& from, const btVector3& to) {
  btCollisionObject object;
  object.setCollisionShape(&shape);
  btTransform f = btTransform::getIdentity(), t = btTransform::getIdentity();
  f.setOrigin(from);
  t.setOrigin(to);
  btCollisionWorld::ClosestRayResultCallback ray(from, to);
  btCollisionWorld::rayTestSingle(f, t, &object, &shape, btTransform::getIdentity(), ray);
  return {ray.hasHit(), ray.m_closestHitFraction, ray.m_hitNormalWorld};
}

}  // namespace

TEST(MeshTree, IsTheTreeBulletBuildsAndAnswersRaysToTheBit) {
  const Grid grid;
  const Vector3 scale{1.5f, 0.75f, 2};
  OwnTree own(grid, scale);
  std::shared_ptr<const MeshTree> tree = MeshTree::Of(grid.vertices, grid.triangles, scale);
  std::unique_ptr<btBvhTriangleMeshShape> shape = tree->makeShape();

  EXPECT_TRUE(SameBits(shape->getLocalAabbMin(), own.shape->getLocalAabbMin()));
  EXPECT_TRUE(SameBits(shape->getLocalAabbMax(), own.shape->getLocalAabbMax()));
  EXPECT_TRUE(SameBits(shape->getLocalScaling(), own.shape->getLocalScaling()));
  btOptimizedBvh* mine = shape->getOptimizedBvh();
  btOptimizedBvh* theirs = own.shape->getOptimizedBvh();
  ASSERT_TRUE(mine && theirs);
  ASSERT_TRUE(mine->isQuantized() && theirs->isQuantized());
  const auto& nodes = mine->getQuantizedNodeArray();
  ASSERT_EQ(nodes.size(), theirs->getQuantizedNodeArray().size());
  ASSERT_GT(nodes.size(), 0);
  EXPECT_TRUE(SameBits(&nodes[0], &theirs->getQuantizedNodeArray()[0], nodes.size() * sizeof(btQuantizedBvhNode)));
  const auto& subtrees = mine->getSubtreeInfoArray();
  ASSERT_EQ(subtrees.size(), theirs->getSubtreeInfoArray().size());
  for (int i = 0; i < subtrees.size(); ++i) {
    const btBvhSubtreeInfo& a = subtrees[i];
    const btBvhSubtreeInfo& b = theirs->getSubtreeInfoArray()[i];
    EXPECT_TRUE(SameBits(a.m_quantizedAabbMin, b.m_quantizedAabbMin, sizeof a.m_quantizedAabbMin) &&
                SameBits(a.m_quantizedAabbMax, b.m_quantizedAabbMax, sizeof a.m_quantizedAabbMax) &&
                a.m_rootNodeIndex == b.m_rootNodeIndex && a.m_subtreeSize == b.m_subtreeSize)
        << "subtree " << i;
  }
  // The same quantization: the corners of the grid the nodes are counted on.
  for (unsigned short q : {0, 1, 12345, 65534, 65535}) {
    unsigned short at[3] = {q, static_cast<unsigned short>(65535 - q), q};
    EXPECT_TRUE(SameBits(mine->unQuantize(at), theirs->unQuantize(at))) << q;
  }

  int hits = 0;
  for (int k = 0; k < 400; ++k) {
    float x = -40 + 0.2f * static_cast<float>(k), z = 35 - 0.17f * static_cast<float>(k);
    btVector3 from(x, 5, z), to(x + 0.3f, -5, z - 0.2f);
    RayHit a = Cast(*shape, from, to), b = Cast(*own.shape, from, to);
    ASSERT_EQ(a.found, b.found) << "ray " << k;
    if (!a.found) continue;
    ++hits;
    EXPECT_TRUE(SameBits(&a.fraction, &b.fraction, sizeof a.fraction) && SameBits(a.normal, b.normal)) << "ray " << k;
  }
  EXPECT_GT(hits, 300);
}

TEST(MeshTree, IsFoundAgainOnlyForTheSameBitsAndShared) {
  const Grid grid;
  const Vector3 scale = Vector3::one();
  std::shared_ptr<const MeshTree> first = MeshTree::Of(grid.vertices, grid.triangles, scale);
  const Grid copy;  // the same triangles, built again, as a course's ground is at each start
  EXPECT_EQ(MeshTree::Of(copy.vertices, copy.triangles, scale), first);
  auto a = first->makeShape(), b = first->makeShape();
  EXPECT_EQ(a->getOptimizedBvh(), b->getOptimizedBvh()) << "one tree under every shape";

  struct Case {
    const char* what;
    Grid grid;
    Vector3 scale;
  };
  std::vector<Case> others{{"a corner a step of the last bit higher", grid, scale},
                           {"a triangle turned round", grid, scale},
                           {"a triangle fewer", grid, scale},
                           {"another scale", grid, {1, 1, 1.0001f}},
                           {"other hills", Grid(0.5f), scale}};
  Vector3& corner = others[0].grid.vertices[kSide * 7 + 9];
  corner.y = std::nextafter(corner.y, 10.0f);
  std::swap(others[1].grid.triangles[30], others[1].grid.triangles[31]);
  others[2].grid.triangles.resize(others[2].grid.triangles.size() - 3);
  for (const Case& c : others) {
    std::shared_ptr<const MeshTree> other = MeshTree::Of(c.grid.vertices, c.grid.triangles, c.scale);
    EXPECT_NE(other, first) << c.what;
    OwnTree own(c.grid, c.scale);
    const auto& nodes = other->makeShape()->getOptimizedBvh()->getQuantizedNodeArray();
    const auto& theirs = own.shape->getOptimizedBvh()->getQuantizedNodeArray();
    ASSERT_EQ(nodes.size(), theirs.size()) << c.what;
    EXPECT_TRUE(SameBits(&nodes[0], &theirs[0], nodes.size() * sizeof(btQuantizedBvhNode))) << c.what;
  }
}

TEST(MeshTree, KeepsTheLastFewAskedFor) {
  const Grid grid(2);
  std::shared_ptr<const MeshTree> first = MeshTree::Of(grid.vertices, grid.triangles, Vector3::one());
  // Asked for again between the others, it stays.
  for (size_t i = 0; i < 2 * MeshTree::kKept; ++i) {
    Grid other(3 + static_cast<float>(i));
    MeshTree::Of(other.vertices, other.triangles, Vector3::one());
    EXPECT_EQ(MeshTree::Of(grid.vertices, grid.triangles, Vector3::one()), first) << i;
  }
  // Not asked for while as many others were, it goes, even while a shape still holds it.
  for (size_t i = 0; i < MeshTree::kKept; ++i) {
    Grid other(20 + static_cast<float>(i));
    MeshTree::Of(other.vertices, other.triangles, Vector3::one());
  }
  EXPECT_NE(MeshTree::Of(grid.vertices, grid.triangles, Vector3::one()), first);
}

// A ground built again for a second run, as a course's is, stands where the first did.
TEST(MeshTree, AGroundBuiltAgainForASecondRunIsHitWhereTheFirstWas) {
  auto run = [] {
    Engine engine;
    Grid grid(7);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(grid.vertices);
    mesh->SetTriangles(grid.triangles);
    auto* ground = GameObject::Create("Ground");
    ground->transform().setLocalPosition({3, -1, 2});
    ground->AddComponent<MeshCollider>()->sharedMesh = Asset<Mesh>("Ground", mesh);
    std::vector<float> seen;
    for (int k = 0; k < 200; ++k) {
      RaycastHit hit;
      Vector3 from{-25 + 0.25f * static_cast<float>(k), 10, 20 - 0.2f * static_cast<float>(k)};
      if (!Physics::Raycast(from, Vector3{0.05f, -1, 0.02f}.normalized(), hit)) continue;
      seen.insert(seen.end(), {hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.y, hit.normal.z, hit.distance});
    }
    return seen;
  };
  std::vector<float> first = run(), second = run();
  ASSERT_GT(first.size(), 7u * 150);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(SameBits(first.data(), second.data(), first.size() * sizeof(float)));
}
