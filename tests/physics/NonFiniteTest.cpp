// A body whose state stops being finite during play is logged once and put
// back, at rest, where it last was whole; the others go on as before.
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/base/Log.h"

using namespace ca;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(PhysicsTest, ABodyThatTurnsNonFiniteIsLoggedOnceAndPutBackAtItsLastFinitePose) {
  Floor();
  GameObject* blown = Box("Blown", {0, 3, 0}, Vector3::one(), 10);
  GameObject* other = Box("Other", {5, 3, 0}, Vector3::one(), 10);
  Simulate(0.5f);
  const Vector3 before = blown->transform().position();
  const float nan = std::numeric_limits<float>::quiet_NaN();

  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    blown->GetComponent<Rigidbody>()->setVelocity({nan, 0, std::numeric_limits<float>::infinity()});
    Simulate(0.1f);
    EXPECT_TRUE(Finite(blown->transform().position()));
    EXPECT_TRUE(Finite(blown->GetComponent<Rigidbody>()->velocity()));
  }
  EXPECT_EQ(log.count("error: Rigidbody on \"Blown\": its position or velocity is no longer a finite number; put back at its last finite pose"), 1);
  EXPECT_LT((blown->transform().position() - before).magnitude(), 0.5f);
  EXPECT_TRUE(Finite(other->transform().position()));

  Simulate(1.0f);
  EXPECT_NEAR(blown->transform().position().y, 0.5f, 0.05f) << "it falls and rests on the floor again";
}

}  // namespace
