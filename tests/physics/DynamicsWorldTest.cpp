// Our Bullet world passes sleeping bodies by where Bullet's own step would
// work them out for nothing: the same scene in both worlds must stay the same
// to the bit, through sleep and every way a sleeper is woken.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/DynamicsWorld.h"

using namespace ca;

namespace {

// A static ground with crates and balls dropped on it, in a world of the given kind.
struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape groundShape{btVector3(50, 0.5f, 50)};
  btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ballShape{0.3f};
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit Scene(bool ours) {
    if (ours)
      world = std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->setForceUpdateAllAabbs(false);
    ground = std::make_unique<btRigidBody>(0.0f, nullptr, &groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world->addRigidBody(ground.get());
    for (int i = 0; i < 6; ++i) {
      bool crate = i % 3 != 2;
      btCollisionShape* shape = crate ? static_cast<btCollisionShape*>(&crateShape) : &ballShape;
      btVector3 inertia;
      shape->calculateLocalInertia(crate ? 20.0f : 2.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(crate ? 20.0f : 2.0f, nullptr, shape, inertia);
      info.m_linearDamping = 0.05f;
      info.m_angularDamping = 0.1f;
      info.m_friction = 0.8f;
      info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f * static_cast<float>(i)),
                                               btVector3(static_cast<float>(i) * 3.0f - 7.5f, 1.0f + 0.2f * static_cast<float>(i), 0));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world->addRigidBody(bodies.back().get());
    }
  }
  ~Scene() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
    world->removeRigidBody(ground.get());
  }
};

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Every bit of what a step leaves of a body that anyone reads: pose, velocities, state, bounds.
std::vector<uint32_t> StateOf(const btRigidBody& b) {
  std::vector<uint32_t> s;
  auto add = [&](const btVector3& v) {
    for (int k = 0; k < 3; ++k) s.push_back(Bits(v[k]));
  };
  const btTransform& t = b.getWorldTransform();
  add(t.getOrigin());
  for (int r = 0; r < 3; ++r) add(t.getBasis()[r]);
  add(b.getLinearVelocity());
  add(b.getAngularVelocity());
  add(b.getBroadphaseHandle()->m_aabbMin);
  add(b.getBroadphaseHandle()->m_aabbMax);
  s.push_back(static_cast<uint32_t>(b.getActivationState()));
  s.push_back(Bits(b.getDeactivationTime()));
  return s;
}

}  // namespace

TEST(DynamicsWorld, SleepersWokenEveryWayMoveAsInBulletsOwnWorldToTheBit) {
  Scene bullet(false), ours(true);
  int allAsleepSteps = 0;
  float crate1Before = 0;
  for (int step = 0; step < 900; ++step) {
    if (step == 400) crate1Before = ours.bodies[1]->getWorldTransform().getOrigin().x();
    for (Scene* s : {&bullet, &ours}) {
      btRigidBody& crate0 = *s->bodies[0];
      btRigidBody& crate1 = *s->bodies[1];
      btRigidBody& ball2 = *s->bodies[2];
      btRigidBody& crate3 = *s->bodies[3];
      btRigidBody& crate4 = *s->bodies[4];
      switch (step) {
        case 400:  // a ball rolled into its neighbour: the sleeper is woken through the contact
          ball2.setLinearVelocity(btVector3(-6, 0, 0));
          ball2.activate(true);
          break;
        case 450:  // a sleeper set somewhere else by a script
          crate3.setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), 0.4f), btVector3(1.5f, 2.0f, 4)));
          crate3.setInterpolationWorldTransform(crate3.getWorldTransform());
          crate3.activate(true);
          s->world->updateSingleAabb(&crate3);
          break;
        case 500:  // pushed by an impulse
          crate0.applyCentralImpulse(btVector3(0, 60, 40));
          crate0.activate(true);
          break;
        case 550: {  // a velocity given to a sleeper that is not woken with it, as a ball lands on it
          crate4.setLinearVelocity(btVector3(0.5f, 0, 0));
          btRigidBody& ball5 = *s->bodies[5];
          ball5.setWorldTransform(btTransform(btQuaternion::getIdentity(), crate4.getWorldTransform().getOrigin() + btVector3(0, 0.8f, 0)));
          ball5.setInterpolationWorldTransform(ball5.getWorldTransform());
          ball5.activate(true);
          s->world->updateSingleAabb(&ball5);
          break;
        }
        case 600:  // a sleeper only woken
          crate1.activate(true);
          break;
        default:
          break;
      }
      s->world->stepSimulation(0.02f, 0, 0.02f);
    }
    bool allAsleep = true;
    for (size_t i = 0; i < ours.bodies.size(); ++i) {
      ASSERT_EQ(StateOf(*bullet.bodies[i]), StateOf(*ours.bodies[i])) << "body " << i << " after step " << step;
      allAsleep = allAsleep && ours.bodies[i]->getActivationState() == ISLAND_SLEEPING;
    }
    allAsleepSteps += allAsleep;
  }
  // The scene did sleep, and what woke moved.
  EXPECT_GT(allAsleepSteps, 100);
  EXPECT_GT(ours.bodies[3]->getWorldTransform().getOrigin().z(), 3.0f);
  EXPECT_LT(ours.bodies[1]->getWorldTransform().getOrigin().x(), crate1Before - 0.01f);
}
