// The physics layer against bare Bullet: a race-like world (cars, each driven by a
// computer driver, on a course of about 2,000 triangles with ramps, 30
// static boxes, 10 kinematic movers, 20 triggers) stepped through the engine,
// and the same bodies in a Bullet world stepped directly, with 1, 4, 8 and 16
// cars, as times faster than real time, and the two in turn for their ratio.
// The bare world is set up as our world sets Bullet up: the same shapes,
// solver and step, the bounds of objects at rest not refreshed every step,
// and wheels that stand only on solid colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "drive/AiCarController.h"
#include "drive/CarController.h"
#include "drive/WaypointsContainer.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Mesh.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/time/Time.h"
#include "support/TestCar.h"

using namespace ca;

namespace {

constexpr float kStep = 0.02f;
constexpr int kGrid = 32;          // 32 x 32 quads: 2,048 triangles
constexpr float kCell = 12;        // metres
constexpr float kSide = kGrid * kCell;

// Two long ramps across an otherwise flat course.
float Height(float x, float z) {
  auto ramp = [](float d) { return d > 0 && d < 24 ? d * 0.12f : 0.0f; };
  return ramp(z - 60) + ramp(z - 240) + 0.3f * std::sin(x * 0.05f);
}

struct Course {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

Course MakeCourse() {
  Course c;
  for (int j = 0; j <= kGrid; ++j)
    for (int i = 0; i <= kGrid; ++i) {
      float x = i * kCell - kSide / 2, z = j * kCell - kSide / 2 + 150;
      c.vertices.push_back({x, Height(x, z), z});
    }
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      int a = j * (kGrid + 1) + i, b = a + 1, d = a + kGrid + 1, e = d + 1;
      c.triangles.insert(c.triangles.end(), {a, d, b, b, d, e});
    }
  return c;
}

Vector3 BoxPlace(int i) { return {-120.0f + (i % 10) * 26, 1.0f, -30.0f + (i / 10) * 12}; }
Vector3 MoverPlace(int i) { return {-100.0f + i * 22, 1.5f, 330}; }
Vector3 TriggerPlace(int i) { return {-150.0f + (i % 5) * 75, 2, 20.0f + (i / 5) * 70}; }
Vector3 CarPlace(int i) { return {-60.0f + (i % 4) * 40, 0.5f, 10.0f + (i / 4) * 20}; }
float MoverX(int i, double t) { return MoverPlace(i).x + 6 * static_cast<float>(std::sin(t + i)); }

// Moves a kinematic box to and fro along x.
class Mover final : public Behaviour {
  CA_COMPONENT(Mover)
 public:
  int index = 0;
  void FixedUpdate() override {
    transform().setLocalPosition({MoverX(index, Time::fixedTime), transform().localPosition().y, transform().localPosition().z});
  }
};

}  // namespace

CA_REGISTER_COMPONENT(Mover)
void Mover::DeclareSchema(SchemaBuilder<Mover>&) {}

namespace {

// --- through our layer ---

CarController* MakeCar(int index, WaypointsContainer* path) {
  CarController* car = BuildTestCar("Car", CarPlace(index));
  GameObject* root = &car->gameObject();
  car->AIController = true;  // the player's car too: an autopilot stands in for the player
  auto* ai = root->AddComponent<AiCarController>();
  ai->waypointsContainer = path;
  ai->currentWaypoint = index % 4;
  return car;
}

void BuildEngineWorld(int cars) {
  Course course = MakeCourse();
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(course.vertices);
  mesh->SetTriangles(course.triangles);
  auto* ground = GameObject::Create("Course");
  ground->AddComponent<MeshCollider>()->sharedMesh = Asset<Mesh>("course", mesh);
  for (int i = 0; i < 30; ++i) {
    auto* box = GameObject::Create("Box");
    box->transform().setLocalPosition(BoxPlace(i));
    box->AddComponent<BoxCollider>()->setSize({2, 2, 2});
  }
  for (int i = 0; i < 10; ++i) {
    auto* mover = GameObject::Create("Mover");
    mover->transform().setLocalPosition(MoverPlace(i));
    mover->AddComponent<BoxCollider>()->setSize({3, 3, 3});
    mover->AddComponent<Rigidbody>()->setIsKinematic(true);
    mover->AddComponent<Mover>()->index = i;
  }
  for (int i = 0; i < 20; ++i) {
    auto* zone = GameObject::Create("Zone");
    zone->transform().setLocalPosition(TriggerPlace(i));
    auto* box = zone->AddComponent<BoxCollider>();
    box->setSize({30, 4, 30});
    box->setIsTrigger(true);
  }
  auto* path = GameObject::Create("Path")->AddComponent<WaypointsContainer>();
  for (Vector3 p : {Vector3{-100, 0, 0}, Vector3{-100, 0, 300}, Vector3{100, 0, 300}, Vector3{100, 0, 0}}) {
    auto* w = GameObject::Create("Point");
    w->transform().SetParent(&path->transform(), false);
    w->transform().setLocalPosition(p);
  }
  for (int i = 0; i < cars; ++i) MakeCar(i, path);
}

constexpr int kSettleSteps = 100;  // cars on their springs and under way
constexpr int kTimedSteps = 500;   // ten seconds of race, then a fresh world

// Each iteration: a fresh world (not timed) and ten seconds of it (timed).
void RunEngineWorld(benchmark::State& state, int cars) {
  double speed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    BuildEngineWorld(cars);
    for (int i = 0; i < kSettleSteps; ++i) engine->runFrame(kStep);
    state.ResumeTiming();
    for (int i = 0; i < kTimedSteps; ++i) engine->runFrame(kStep);  // one physics step per frame
    state.PauseTiming();
    auto all = GameObject::FindObjectsOfType<CarController>();
    for (CarController* car : all) speed += car->speed / all.size();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["step"] =
      benchmark::Counter(kTimedSteps * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["x_realtime"] = benchmark::Counter(kStep * kTimedSteps * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["kmh"] = speed / state.iterations();
}

void BM_RaceWorldThroughOurLayer(benchmark::State& state) { RunEngineWorld(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_RaceWorldThroughOurLayer)->ArgName("cars")->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(3);

// --- the same bodies in bare Bullet ---

// Bullet's own vehicle ray cast, standing, as our wheels do, only on solid
// colliders: the stock one stops at the first object its ray meets, a
// trigger zone included, and leaves the wheel in the air there.
struct SolidGroundRaycaster final : btVehicleRaycaster {
  explicit SolidGroundRaycaster(btCollisionWorld& w) : world(w) {}
  struct Ray final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return ClosestRayResultCallback::needsCollision(proxy) &&
             static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
  };
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Ray ray(from, to);
    world.rayTest(from, to, ray);
    const btRigidBody* body = ray.hasHit() ? btRigidBody::upcast(ray.m_collisionObject) : nullptr;
    if (!body) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }
  btCollisionWorld& world;
};

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> courseShape;
  btBoxShape boxShape{btVector3(1, 1, 1)};
  btBoxShape moverShape{btVector3(1.5f, 1.5f, 1.5f)};
  btBoxShape zoneShape{btVector3(15, 2, 15)};
  btBoxShape chassisShape{btVector3(0.9f, 0.35f, 2.1f)};
  btCompoundShape chassis;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> movers;
  std::unique_ptr<SolidGroundRaycaster> raycaster;
  std::vector<std::unique_ptr<btRaycastVehicle>> cars;

  explicit BareWorld(int carCount) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as our world: the bounds of objects at rest are not refreshed every step
    Course c = MakeCourse();
    for (size_t i = 0; i < c.triangles.size(); i += 3) {
      auto v = [&](int k) {
        Vector3 p = c.vertices[c.triangles[i + k]];
        return btVector3(p.x, p.y, p.z);
      };
      triangles.addTriangle(v(0), v(1), v(2));
    }
    courseShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
    addStatic(courseShape.get(), {0, 0, 0}, false);
    for (int i = 0; i < 30; ++i) addStatic(&boxShape, BoxPlace(i), false);
    for (int i = 0; i < 20; ++i) addStatic(&zoneShape, TriggerPlace(i), true);
    for (int i = 0; i < 10; ++i) {
      Vector3 p = MoverPlace(i);
      motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
      btRigidBody::btRigidBodyConstructionInfo info(0, motions.back().get(), &moverShape);
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      movers.push_back(body.get());
      bodies.push_back(std::move(body));
    }
    // The ray caster does not skip its own car: the body sits just above the hard points.
    chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.55f, 0)), &chassisShape);
    raycaster = std::make_unique<SolidGroundRaycaster>(world);
    for (int i = 0; i < carCount; ++i) addCar(CarPlace(i));
  }
  // Static rigid bodies, as Bullet's vehicle ray caster only stands on rigid bodies.
  void addStatic(btCollisionShape* shape, Vector3 p, bool trigger) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    auto body = std::make_unique<btRigidBody>(info);
    if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
  }
  void addCar(Vector3 p) {
    btVector3 inertia;
    chassis.calculateLocalInertia(1200, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(
        btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.45f, p.z))));
    btRigidBody::btRigidBodyConstructionInfo info(1200, motions.back().get(), &chassis, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    btRaycastVehicle::btVehicleTuning tuning;  // as our wheels: 35 kN/m springs, 4.5 kN s/m dampers
    tuning.m_suspensionStiffness = 35000.0f / 1200;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping = 4500.0f / 1200;
    tuning.m_maxSuspensionTravelCm = 25;
    tuning.m_frictionSlip = 1.2f;
    tuning.m_maxSuspensionForce = 1200 * 9.81f * 6;
    auto car = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
    car->setCoordinateSystem(0, 1, 2);
    for (btVector3 at : {btVector3(-0.8f, 0.15f, 1.35f), btVector3(0.8f, 0.15f, 1.35f), btVector3(-0.8f, 0.15f, -1.35f),
                         btVector3(0.8f, 0.15f, -1.35f)})
      car->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.25f, 0.35f, tuning, at.z() > 0);
    world.addAction(car.get());
    bodies.push_back(std::move(body));
    cars.push_back(std::move(car));
  }
  void step(double t) {
    for (size_t i = 0; i < movers.size(); ++i) {
      btTransform at = movers[i]->getWorldTransform();
      at.getOrigin().setX(MoverX(static_cast<int>(i), t));
      motions[i]->setWorldTransform(at);
    }
    for (auto& car : cars) {
      car->applyEngineForce(1500, 2);
      car->applyEngineForce(1500, 3);
      car->setSteeringValue(0.2f * static_cast<float>(std::sin(t)), 0);
      car->setSteeringValue(0.2f * static_cast<float>(std::sin(t)), 1);
    }
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_RaceWorldInBareBullet(benchmark::State& state) {
  double speed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<BareWorld>(static_cast<int>(state.range(0)));
    double t = 0;
    for (int i = 0; i < kSettleSteps; ++i) w->step(t += kStep);
    state.ResumeTiming();
    for (int i = 0; i < kTimedSteps; ++i) w->step(t += kStep);
    state.PauseTiming();
    for (auto& car : w->cars) speed += std::fabs(car->getCurrentSpeedKmHour()) / w->cars.size();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["step"] =
      benchmark::Counter(kTimedSteps * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["x_realtime"] = benchmark::Counter(kStep * kTimedSteps * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["kmh"] = speed / state.iterations();
}
BENCHMARK(BM_RaceWorldInBareBullet)->ArgName("cars")->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(3);

// This thread's processor time: on a shared machine, steadier than the wall clock.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Both worlds in turn, round by round, so the ratio of the two holds even
// while the machine's speed drifts: ten seconds of race through our layer,
// then the same in bare Bullet.
void BM_OurLayerOverBareBullet(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  double ours = 0, bare = 0;
  for (auto _ : state) {
    {
      auto engine = std::make_unique<Engine>();
      BuildEngineWorld(cars);
      for (int i = 0; i < kSettleSteps; ++i) engine->runFrame(kStep);
      double start = CpuSeconds();
      for (int i = 0; i < kTimedSteps; ++i) engine->runFrame(kStep);
      ours += CpuSeconds() - start;
    }
    {
      auto w = std::make_unique<BareWorld>(cars);
      double t = 0;
      for (int i = 0; i < kSettleSteps; ++i) w->step(t += kStep);
      double start = CpuSeconds();
      for (int i = 0; i < kTimedSteps; ++i) w->step(t += kStep);
      bare += CpuSeconds() - start;
    }
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ours_x_realtime"] = kStep * kTimedSteps * n / ours;
  state.counters["bare_x_realtime"] = kStep * kTimedSteps * n / bare;
  state.counters["ours/bare"] = ours / bare;
  state.SetLabel("target: ours/bare <= 1.15");
}
BENCHMARK(BM_OurLayerOverBareBullet)->ArgName("cars")->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
