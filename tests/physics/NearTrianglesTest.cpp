// A ray among the leaves of a mesh's tree gathered round a place finds what
// the mesh's own ray test finds, to the bit, and leaves ties to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/base/Random.h"
#include "engine/physics/NearTriangles.h"

using namespace ca;

namespace {

constexpr int kCells = 40;
constexpr float kCell = 2;

// Rolling ground with a flat square in its middle, turned and moved off the origin.
struct Ground {
  Ground() {
    auto height = [](int i, int j) {
      // Corners 15 to 25 lie at height 0, so the flat square reaches 10 units each way from the
      // local origin.
      bool flat = std::abs(i - kCells / 2) < 6 && std::abs(j - kCells / 2) < 6;
      return flat ? 0.0f : 0.8f * std::sin(i * 0.7f) * std::cos(j * 0.45f);
    };
    auto corner = [&](int i, int j) { return btVector3((i - kCells / 2) * kCell, height(i, j), (j - kCells / 2) * kCell); };
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i) {
        mesh.addTriangle(corner(i, j), corner(i, j + 1), corner(i + 1, j));
        mesh.addTriangle(corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1));
      }
    // The tree is built here, so the triangles must already be in the mesh.
    shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
    at = btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(5, 0.5f, -3));
    object.setCollisionShape(shape.get());
    object.setWorldTransform(at);
  }
  // What the mesh's own ray test reports.
  btCollisionWorld::ClosestRayResultCallback walk(const btVector3& from, const btVector3& to, unsigned int flags) {
    btCollisionWorld::ClosestRayResultCallback single(from, to);
    // Must match the flags given to raycast, and be set before the cast, or the two answers need
    // not agree.
    single.m_flags = flags;
    btTransform f = btTransform::getIdentity(), t = btTransform::getIdentity();
    f.setOrigin(from);
    t.setOrigin(to);
    btCollisionWorld::rayTestSingle(f, t, &object, shape.get(), at, single);
    return single;
  }
  // Declared before shape, so it is destroyed after the shape that points to it.
  btTriangleMesh mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  btTransform at;
  btCollisionObject object;
};

// Unlike ==, this tells 0.0 from -0.0, so not even the sign of a zero may differ.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(NearTriangles, ARayAmongTheGatheredLeavesFindsWhatTheMeshsOwnTestFinds) {
  Ground ground;
  const unsigned int flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  Random::InitState(3);
  NearTriangles near;
  int decided = 0, hits = 0, rays = 0;
  for (int place = 0; place < 50; ++place) {
    btVector3 centre(Random::Range(-30.0f, 30.0f), 1, Random::Range(-30.0f, 30.0f));
    btVector3 reach(3, 2.5f, 3);
    // One gather serves 20 rays. They all stay inside its box: sideways they reach at most 2 +
    // 0.52, under 3, and down at most 0.5 + 1.8 = 2.3, under 2.5.
    near.gather(*ground.shape, ground.at, centre - reach, centre + reach);
    for (int i = 0; i < 20; ++i, ++rays) {
      btVector3 from = centre + btVector3(Random::Range(-2.0f, 2.0f), Random::Range(-0.5f, 0.8f), Random::Range(-2.0f, 2.0f));
      btVector3 down(Random::Range(-0.3f, 0.3f), -1, Random::Range(-0.3f, 0.3f));
      btVector3 to = from + down.normalized() * Random::Range(0.5f, 1.8f);
      NearTriangles::Hit hit;
      // False means undecided, not a miss: hit is then left unread and the ray counts only in
      // rays.
      if (!near.raycast(from, to, ground.at, flags, hit)) continue;
      ++decided;
      auto single = ground.walk(from, to, flags);
      ASSERT_EQ(hit.found, single.hasHit()) << "ray " << rays;
      if (!hit.found) continue;
      ++hits;
      EXPECT_TRUE(SameBits(hit.fraction, single.m_closestHitFraction)) << "ray " << rays;
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameBits(hit.normal[k], single.m_hitNormalWorld[k])) << "ray " << rays;
    }
  }
  // Of 1000 rays more than 900 must be decided and more than 500 must hit; otherwise a raycast
  // that always declined would pass unnoticed.
  EXPECT_GT(decided, rays * 9 / 10);
  EXPECT_GT(hits, rays / 2);
}

TEST(NearTriangles, LeavesATieARayLeavingTheBoxOrAMovedMeshToTheMeshsOwnTest) {
  Ground ground;
  NearTriangles near;
  btVector3 middle = ground.at * btVector3(0, 0, 0);  // a corner of the flat square's triangles
  near.gather(*ground.shape, ground.at, middle - btVector3(3, 3, 3), middle + btVector3(3, 3, 3));
  NearTriangles::Hit hit;
  // Of the four cells round this corner, two touch it with both their triangles and two with one:
  // 2 + 2 + 1 + 1 = 6.
  EXPECT_FALSE(near.raycast(middle + btVector3(0, 1, 0), middle - btVector3(0, 1, 0), ground.at, 0, hit))
      << "six triangles meet there, all at the same distance";
  EXPECT_TRUE(ground.walk(middle + btVector3(0, 1, 0), middle - btVector3(0, 1, 0), 0).hasHit());
  // In the mesh's own space this ray falls near x 0.08, z 0.76, inside a single triangle, so there
  // is no tie to leave undecided.
  EXPECT_TRUE(near.raycast(middle + btVector3(0.3f, 1, 0.7f), middle + btVector3(0.3f, -1, 0.7f), ground.at, 0, hit));
  EXPECT_TRUE(hit.found);
  EXPECT_FALSE(near.raycast(middle + btVector3(0, 1, 0), middle + btVector3(0, 1, 8), ground.at, 0, hit)) << "leaves the box";
  btTransform moved = ground.at;
  // The ray is the one decided above, so only this 0.01 shift can account for the refusal.
  moved.getOrigin() += btVector3(0, 0.01f, 0);
  EXPECT_FALSE(near.raycast(middle + btVector3(0.3f, 1, 0.7f), middle + btVector3(0.3f, -1, 0.7f), moved, 0, hit))
      << "the mesh is no longer where its leaves were gathered";
}
