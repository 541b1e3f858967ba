// Rigid bodies on the real Bullet world: falling, resting, compounds,
// kinematic switching, teleports, forces and explosions.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace ca;

TEST_F(PhysicsTest, BodyFallsAndComesToRestOnTheFloor) {
  Floor();
  GameObject* ball = Ball("Ball", {0, 5, 0});
  Simulate(0.5f);
  float y = ball->transform().position().y;
  // Free fall for 0.5 s covers 0.5 * 9.81 * 0.25 = 1.23 m, so the ball should be near 3.77; the
  // 0.2 m is slack for the stepwise integration.
  EXPECT_LT(y, 5.0f - 0.5f * 9.81f * 0.25f + 0.2f) << "falls under gravity";
  Simulate(3);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
}

TEST_F(PhysicsTest, CollisionEnterOnceWithTheOtherColliderAndImpactSpeed) {
  GameObject* floor = Floor();
  auto* floorSpy = floor->AddComponent<ContactSpy>();
  // The crate's underside starts at 3.5 - 0.5 = 3 m above the floor, the drop height used below.
  GameObject* box = Box("Crate", {0, 3.5f, 0}, Vector3::one(), 2);
  auto* spy = box->AddComponent<ContactSpy>();
  Simulate(3);
  ASSERT_EQ(spy->collisions, 1) << "resting on the floor is not a new contact";
  EXPECT_EQ(floorSpy->collisions, 1);
  EXPECT_EQ(spy->log[0], "hit:Floor");
  EXPECT_EQ(floorSpy->log[0], "hit:Crate");
  // Dropped 3 m: about sqrt(2 g h) = 7.7 m/s at impact.
  EXPECT_NEAR(spy->lastCollision.relativeVelocity.magnitude(), std::sqrt(2 * 9.81f * 3), 0.5f);
  // Stopping 2 kg at 7.7 m/s takes about 15 N s, well over the 10 asked for. Each side gets the
  // impulse that acted on itself, so the floor's points down.
  EXPECT_GT(spy->lastCollision.impulse.y, 2 * 5.0f) << "the floor pushed the crate up";
  EXPECT_LT(floorSpy->lastCollision.impulse.y, 0.0f);
  EXPECT_EQ(spy->lastCollision.rigidbody, nullptr);
  EXPECT_EQ(floorSpy->lastCollision.rigidbody, box->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, ChildCollidersFormOneCompoundWithItsCentreOfMass) {
  Floor();
  auto* car = GameObject::Create("Body");
  car->transform().setLocalPosition({0, 3, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->setMass(10);
  // Equal boxes at x = -2 and 2, both at z = 1, put the centre of mass at (0, 0, 1), away from the
  // body's own origin.
  for (float x : {-2.0f, 2.0f}) {
    auto* part = GameObject::Create(x < 0 ? "Left" : "Right");
    part->transform().SetParent(&car->transform(), false);
    part->transform().setLocalPosition({x, 0, 1});
    part->AddComponent<BoxCollider>();
  }
  Simulate(0.02f);
  EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-4f);
  EXPECT_NEAR(rb->centerOfMass().z, 1, 1e-4f);
  Simulate(3);
  // Rests on both boxes, level: neither end sank.
  EXPECT_NEAR(car->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(Quaternion::Angle(car->transform().rotation(), Quaternion::identity()), 1.0f);
  EXPECT_NEAR(car->transform().Find("Left")->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Floor();
  GameObject* pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, 5);
  auto* rb = pusher->GetComponent<Rigidbody>();
  rb->setIsKinematic(true);
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, Vector3::one(), 1);
  Simulate(0.5f);
  EXPECT_NEAR(pusher->transform().position().x, -3, 1e-6f) << "gravity does not move it";
  // The pose is moved and stepped in turn, as the velocity is worked out from the change per step:
  // 0.04 m in 0.02 s. After 100 rounds the pusher has gone 4 m, from -3 to 1, through the place
  // where the crate stood.
  for (int i = 0; i < 100; ++i) {
    pusher->transform().setLocalPosition(pusher->transform().localPosition() + Vector3{0.04f, 0, 0});  // 2 m/s
    Simulate(0.02f);
  }
  EXPECT_NEAR(rb->velocity().x, 2, 0.05f) << "its velocity comes from the transform";
  EXPECT_GT(crate->transform().position().x, 0.9f) << "pushed ahead of it";
  rb->setIsKinematic(false);  // released: gravity takes it off a ledge
  pusher->transform().setLocalPosition({50, 5, 50});
  Simulate(0.5f);
  EXPECT_LT(pusher->transform().position().y, 4.0f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsAndKeepsTheVelocity) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  // With gravity off the velocity has to stay as set, so 1 s moves the ball 1 m before the jump
  // and 1 m after it, to 101.
  rb->setUseGravity(false);
  rb->setVelocity({1, 0, 0});
  Simulate(1);
  EXPECT_NEAR(ball->transform().position().x, 1, 0.01f);
  ball->transform().setLocalPosition({100, 10, 0});
  Simulate(1);
  EXPECT_NEAR(ball->transform().position().x, 101, 0.01f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, ForceModesScaleByMassAndStep) {
  struct Case {
    ForceMode mode;
    float expected;  // speed after one step from 10 units on a 2 kg body
  };
  float x = 0;
  // Force is scaled by step and mass (10 * 0.02 / 2 = 0.1), Acceleration by the step alone (0.2),
  // Impulse by the mass alone (5), and VelocityChange by neither (10).
  for (Case c : {Case{ForceMode::Force, 10 * 0.02f / 2}, Case{ForceMode::Acceleration, 10 * 0.02f},
                 Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
    GameObject* ball = Ball("Ball", {x += 20, 10, 0}, 0.5f, 2);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->angularDrag = 0;
    rb->AddForce({10, 0, 0}, c.mode);
    Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    GameObject::Destroy(ball);
  }
}

TEST_F(PhysicsTest, ExplosionPushesAwayFromTheLoweredCentreWithLinearFalloff) {
  struct Case {
    Vector3 at;
    float radius, upwards;
    Vector3 expected;  // velocity of a 1 kg body after an impulse of 10
  };
  // The strength is 10 * (1 - distance / radius): at 4 of 8 it is 5, at 6 of 8 it is 2.5. In the
  // last case only the direction is taken from the lowered centre (0, -4, 0); the distance is
  // still 4 from the real one, so 5 splits into 5 * 0.7071 = 3.5355 on x and y.
  const Case cases[] = {
      {{4, 0, 0}, 8, 0, {5, 0, 0}},           // half way: half the force, straight out
      {{0, 0, -6}, 8, 0, {0, 0, -2.5f}},      // three quarters out: a quarter
      {{9, 0, 0}, 8, 0, {0, 0, 0}},           // beyond the radius: nothing
      {{30, 0, 0}, 0, 0, {10, 0, 0}},         // radius 0: full force anywhere
      {{4, 0, 0}, 8, 4, {3.5355f, 3.5355f, 0}},  // centre lowered by 4: out and up at 45 degrees
  };
  for (const Case& c : cases) {
    // The index of the case lifts both ball and blast by 100 m a case, which leaves their offset
    // alone and keeps the cases apart.
    GameObject* ball = Ball("Ball", c.at + Vector3{0, 100, 0} * static_cast<float>(&c - cases), 0.5f, 1);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->AddExplosionForce(10, Vector3{0, 100, 0} * static_cast<float>(&c - cases), c.radius, c.upwards,
                          ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocity at once.
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
    GameObject::Destroy(ball);
    Simulate(0.02f);
  }
}

TEST_F(PhysicsTest, FrozenRotationKeepsTheBodyUpright) {
  Floor();
  GameObject* box = Box("Tall", {0, 1.5f, 0}, {0.5f, 3, 0.5f}, 1);
  auto* rb = box->GetComponent<Rigidbody>();
  rb->setFreezeRotation(true);
  // The push lands 1 m above the box's centre at 1.5, so without the lock it would turn the box as
  // well as drive it along z.
  rb->AddForceAtPosition({0, 0, 20}, {0, 2.5f, 0}, ForceMode::Impulse);  // would topple it
  Simulate(1);
  EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::identity()), 0.01f);
  EXPECT_GT(box->transform().position().z, 1.0f);
}

TEST_F(PhysicsTest, LayerMatrixLetsBodiesPassThrough) {
  Floor()->setLayer(8);
  GameObject* ghost = Ball("Ghost", {0, 3, 0});
  ghost->setLayer(9);
  GameObject* solid = Ball("Solid", {3, 3, 0});
  solid->setLayer(10);
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped: the pair is ignored in both orders.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Simulate(2);
  EXPECT_LT(ghost->transform().position().y, -5.0f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
}

// A body asleep is passed by the step until Bullet wakes it or a write
// reaches what it depends on; each such write still takes effect: its
// transform, its parent's, its locks and its layer. Nothing is built on the
// way (that would wake every body): the ball is there from the start.
TEST_F(PhysicsTest, ABodyAsleepTakesEveryWriteThatReachesIt) {
  constexpr int kGhosts = 12, kBalls = 13;
  // The crate joins kGhosts only in the last part; till then the ball hits it.
  Physics::IgnoreLayerCollision(kGhosts, kBalls);
  Floor();
  GameObject* holder = GameObject::Create("Holder");
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, Vector3::one(), 10);
  crate->transform().SetParent(&holder->transform(), false);
  Rigidbody* body = crate->GetComponent<Rigidbody>();
  GameObject* ball = Ball("Ball", {-30, 0.5f, 0}, 0.5f, 5);
  ball->setLayer(kBalls);
  Rigidbody* ballBody = ball->GetComponent<Rigidbody>();
  auto* spy = ball->AddComponent<ContactSpy>();
  // Height of the first surface below (x, 5): 1 over the crate, 0 over bare floor, -1 if the ray
  // meets nothing.
  auto topAt = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit) ? hit.point.y : -1.0f;
  };
  Simulate(3);
  ASSERT_TRUE(body->IsSleeping()) << "resting on the floor";

  crate->transform().setPosition({4, 0.5f, 0});
  Simulate(0.02f);
  EXPECT_NEAR(topAt(4), 1, 0.01f) << "its transform set while asleep";
  EXPECT_NEAR(topAt(0), 0, 0.01f);
  // Time to fall asleep again, as the next write has to reach a sleeper too.
  Simulate(3);
  ASSERT_TRUE(body->IsSleeping());

  // The crate's local x stays 4, so moving the holder to -4 brings it back to 0 in the world.
  holder->transform().setLocalPosition({-4, 0, 0});
  Simulate(0.02f);
  EXPECT_NEAR(topAt(0), 1, 0.01f) << "its parent moved while asleep";
  EXPECT_NEAR(topAt(4), 0, 0.01f);
  Simulate(3);
  ASSERT_TRUE(body->IsSleeping());

  body->setFreezePositionX(true);  // asking whether it sleeps would hand Bullet the lock itself
  Simulate(0.1f);
  float x = crate->transform().position().x;
  ball->transform().setPosition({-3, 0.5f, 0});
  // Unstopped, 20 m/s for 0.5 s would carry the ball from -3 to 7.
  ballBody->setVelocity({20, 0, 0});
  Simulate(0.5f);
  EXPECT_LT(ball->transform().position().x, 0) << "the ball met the crate";
  EXPECT_EQ(crate->transform().position().x, x) << "locked along x while asleep, hit along x";
  ball->transform().setPosition({-30, 0.5f, 0});
  ballBody->setVelocity(Vector3::zero());
  Simulate(3);
  ASSERT_TRUE(body->IsSleeping());

  crate->setLayer(kGhosts);
  Simulate(0.1f);
  // Drops the hit from the shot along x, which would be counted below.
  spy->log.clear();
  // Dropped straight above the crate: had they met, the ball would lie on top at 1.5 and not at
  // 0.5.
  ball->transform().setPosition({0, 4, 0});
  Simulate(2);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "through the crate on a layer it does not meet";
  EXPECT_EQ(std::count(spy->log.begin(), spy->log.end(), "hit:Crate"), 0) << "not even touching it on the way";
}

TEST_F(PhysicsTest, KinematicPropHearsTheHitAndMovesOnceReleased) {
  Floor();
  GameObject* prop = Box("Prop", {0, 0.5f, 0}, Vector3::one(), 20);
  auto* propBody = prop->GetComponent<Rigidbody>();
  propBody->setIsKinematic(true);
  auto* spy = prop->AddComponent<ContactSpy>();
  GameObject* ball = Ball("Ball", {-5, 0.5f, 0}, 0.5f, 50);
  ball->GetComponent<Rigidbody>()->setVelocity({10, 0, 0});
  Simulate(1);
  ASSERT_EQ(spy->collisions, 1);
  EXPECT_EQ(spy->log[0], "hit:Ball");
  EXPECT_NEAR(prop->transform().position().x, 0, 1e-6f) << "kinematic: the hit does not move it";
  // The same shot follows again, with the kinematic flag as the one difference.
  propBody->setIsKinematic(false);  // a loose prop
  ball->transform().setLocalPosition({-5, 0.5f, 0});
  ball->GetComponent<Rigidbody>()->setVelocity({10, 0, 0});
  Simulate(1);
  EXPECT_GT(prop->transform().position().x, 1.0f);
}

TEST_F(PhysicsTest, RemovingTheRigidbodyLeavesItsCollidersStatic) {
  GameObject* crate = Box("Crate", {0, 10, 0}, Vector3::one(), 5);
  auto* spy = crate->AddComponent<ContactSpy>();
  // The zone spans y = 7 to 11, and the crate falls only about 0.2 m from 10 before its body goes.
  // It is still inside then, so the exit comes from turning static and not from leaving.
  GameObject* zone = Box("Zone", {0, 9, 0}, {4, 4, 4});
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
  Simulate(0.2f);
  ASSERT_EQ(spy->enters, 1);
  GameObject::Destroy(crate->GetComponent<Rigidbody>());
  Simulate(0.04f);
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(spy->exits, 1) << "a static collider does not touch a static trigger";
  float y = crate->transform().position().y;
  Simulate(1);
  EXPECT_EQ(crate->transform().position().y, y) << "no longer falls";
}
