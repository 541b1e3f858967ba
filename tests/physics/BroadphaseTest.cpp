// The wheels' ray tests among the proxies gathered round a car: a ray is
// offered what the walk down Bullet's trees offers, and a ray query tells
// when two hits are equally close, so that the walk can decide between them.
#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "engine/base/Random.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"

using namespace ca;

namespace {

// Keeps the proxies a ray test offers, as Bullet's own ray callback sets its ray up.
struct Offered final : btBroadphaseRayCallback {
  Offered(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = dir[k] == 0 ? BT_LARGE_FLOAT : 1 / dir[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    proxies.push_back(proxy);
    return true;
  }
  std::vector<const btBroadphaseProxy*> sorted() const {
    auto s = proxies;
    std::sort(s.begin(), s.end());
    return s;
  }
  std::vector<const btBroadphaseProxy*> proxies;
};

float Uniform(float lo, float hi) { return Random::Range(lo, hi); }

}  // namespace

TEST_F(PhysicsTest, ARayAmongTheProxiesGatheredRoundItIsOfferedWhatTheTreeWalkOffers) {
  Random::InitState(7);
  Floor(400);
  // Posts, crates and tiles of all sizes round the middle: still ones (the
  // walk finds them in the fixed tree), moving and sleeping ones (the other).
  for (int i = 0; i < 80; ++i)
    Box("Post" + std::to_string(i), {Uniform(-15, 15), Uniform(0, 3), Uniform(-15, 15)},
        {Uniform(0.1f, 4), Uniform(0.1f, 6), Uniform(0.1f, 4)});
  for (int i = 0; i < 12; ++i) Box("Crate" + std::to_string(i), {Uniform(-12, 12), Uniform(1, 8), Uniform(-12, 12)}, {1, 1, 1}, 5);
  Simulate(1.5f);
  Broadphase& broadphase = PhysicsWorld::Get().broadphase();
  Broadphase::Near near;
  int rays = 0, crowded = 0;  // rays the walk offered two or more proxies
  for (int place = 0; place < 40; ++place) {
    btVector3 centre(Uniform(-15, 15), Uniform(0.5f, 1.5f), Uniform(-15, 15));
    btVector3 reach(2.5f, 3, 3);
    broadphase.gatherNear(centre - reach, centre + reach, near);
    for (int i = 0; i < 16; ++i, ++rays) {
      // Short rays down and a little aslant, as a wheel's; some straight down along an axis.
      btVector3 from = centre + btVector3(Uniform(-1.5f, 1.5f), Uniform(-0.3f, 0.3f), Uniform(-2, 2));
      btVector3 down = i % 4 == 0 ? btVector3(0, -1, 0) : btVector3(Uniform(-0.3f, 0.3f), -1, Uniform(-0.3f, 0.3f));
      btVector3 to = from + down.normalized() * Uniform(1.0f, 2.0f);  // down to the floor
      ASSERT_TRUE(near.holds(from, to, 0.25f));
      Offered walk(from, to), among(from, to);
      broadphase.rayTest(from, to, walk);
      broadphase.offerOnly(&near);
      broadphase.rayTest(from, to, among);
      broadphase.offerOnly(nullptr);
      ASSERT_EQ(among.sorted(), walk.sorted()) << "ray " << rays;
      crowded += walk.proxies.size() >= 2;
    }
  }
  EXPECT_GT(crowded, rays / 10) << "many rays met more than the floor";
  Offered after({0, 10, 0}, {0, -1, 0});
  broadphase.rayTest({0, 10, 0}, {0, -1, 0}, after);
  EXPECT_FALSE(after.proxies.empty()) << "without a list the walk answers again";
}

TEST_F(PhysicsTest, ABoxGatheredRoundAPlaceHoldsOnlyTheRaysThatKeepTheirDistanceFromItsSides) {
  Broadphase::Near near;
  PhysicsWorld::Get().broadphase().gatherNear({-1, -1, -1}, {1, 1, 1}, near);
  EXPECT_TRUE(near.holds({0, 0.5f, 0}, {0, -0.5f, 0}, 0.25f));
  EXPECT_FALSE(near.holds({0, 0.5f, 0}, {0, -0.9f, 0}, 0.25f)) << "too close to the bottom";
  EXPECT_FALSE(near.holds({0.9f, 0, 0}, {0.5f, 0, 0}, 0.25f)) << "starts too close to a side";
  EXPECT_FALSE(near.holds({0, 0, 0}, {0, 0, 5}, 0.25f)) << "leaves it";
}

TEST_F(PhysicsTest, ARayThatMeetsTwoCollidersAtTheSameDistanceSaysSo) {
  // Two boxes with their tops at y = 0, one inside the other; and one lower.
  Box("Slab", {0, -0.5f, 0}, {4, 1, 4});
  Box("Block", {0, -1, 0}, {2, 2, 2});
  Box("Deep", {5, -1.5f, 0}, {2, 2, 2});
  PhysicsWorld& world = PhysicsWorld::Get();
  world.flush();
  RayQuery both({0, 1, 0}, {0, -1, 0}, ~0u, false, nullptr);
  world.bullet().rayTest(both.m_rayFromWorld, both.m_rayToWorld, both);
  ASSERT_TRUE(both.hasHit());
  EXPECT_TRUE(both.tied);
  EXPECT_FLOAT_EQ(both.m_closestHitFraction, 0.5f);
  RayQuery one({5, 1, 0}, {5, -1, 0}, ~0u, false, nullptr);
  world.bullet().rayTest(one.m_rayFromWorld, one.m_rayToWorld, one);
  ASSERT_TRUE(one.hasHit());
  EXPECT_FALSE(one.tied);
  EXPECT_EQ(one.collider->gameObject().name, "Deep");
  RayQuery beside({0, 1, 1.5f}, {0, -1, 1.5f}, ~0u, false, nullptr);
  world.bullet().rayTest(beside.m_rayFromWorld, beside.m_rayToWorld, beside);
  ASSERT_TRUE(beside.hasHit());
  EXPECT_FALSE(beside.tied) << "only the slab reaches there";
  EXPECT_EQ(beside.collider->gameObject().name, "Slab");
}
