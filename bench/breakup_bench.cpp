// Ten minutes of game time with a break-up every 20 s: the car breaks apart
// into loose parts and a fresh car drives on, the wreck put away as the
// repair does, or left where it broke as an opponent's is. The cost of a
// simulated second in the last minute against the first: flat while the
// loose parts settle and leave and the wrecks sleep, growing while they stay.
// A wreck coasts on for the better part of a minute before it sleeps, so the
// first minute, with fewer wrecks yet, simulates fewer bodies awake than the
// later ones: the bodies awake are counted each second, and the last minute is
// also set against the second, the first with as many awake as the rest.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include "drive/CarController.h"
#include "drive/CarDestruction.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestCar.h"

using namespace ca;

namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerSecond = 50;
constexpr int kMinutes = 10;
constexpr int kBreakEvery = 20;  // seconds

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A car with eight breakable panels, driving in a wide circle.
CarController* MakeBreakableCar(bool partsLeave) {
  CarController* car = BuildTestCar("Car", {0, 0.5f, 0});
  auto* d = car->gameObject().AddComponent<CarDestruction>();
  if (!partsLeave) d->debrisRestSeconds = d->debrisLifetime = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 8; ++i) {
    auto* part = GameObject::Create("Panel");
    part->transform().SetParent(&car->transform(), false);
    part->transform().setLocalPosition({i % 2 ? 0.7f : -0.7f, 1.0f, -1.5f + (i / 2) * 1.0f});
    part->AddComponent<BoxCollider>()->setSize({0.4f, 0.3f, 0.8f});
    d->parts.emplace_back(part);
  }
  car->input = CarInput{.throttle = 0.6f, .steer = 0.4f};
  return car;
}

// The bodies Bullet simulates in the step: awake, not static.
int AwakeBodies() {
  const auto& bodies = PhysicsWorld::Get().bullet().getNonStaticRigidBodies();
  int awake = 0;
  for (int i = 0; i < bodies.size(); ++i) awake += bodies[i]->isActive() ? 1 : 0;
  return awake;
}

struct Ending {
  bool partsLeave;  // the loose parts leave once at rest (or at the end of their lifetime)
  bool wrecksStay;  // the wrecks stay where they broke
};

void BM_TenMinutesOfBreakUps(benchmark::State& state, Ending ending) {
  const bool partsLeave = ending.partsLeave;
  double first = 0, second2 = 0, last = 0;
  double awakeFirst = 0, awakeLast = 0;
  size_t objectsAtEnd = 0;
  for (auto _ : state) {
    Engine engine;
    auto* floor = GameObject::Create("Floor");
    floor->transform().setLocalPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
    CarController* car = MakeBreakableCar(partsLeave);
    std::vector<double> minute(kMinutes, 0);
    std::vector<double> awake(kMinutes, 0);  // bodies awake at the end of each second
    for (int second = 0; second < kMinutes * 60; ++second) {
      double start = CpuSeconds();
      for (int i = 0; i < kStepsPerSecond; ++i) engine.runFrame(kStep);
      if (second % kBreakEvery == kBreakEvery - 1) {
        car->GetComponent<CarDestruction>()->BreakApart();
        engine.runFrame(kStep);
        GameObject* wreck = &car->gameObject();
        Vector3 at = car->transform().position();
        car = MakeBreakableCar(partsLeave);
        if (ending.wrecksStay) {
          // The wreck stays where it broke; a fresh car drives its circles on ground of its own.
          int spot = second / kBreakEvery;
          car->transform().setLocalPosition({-900.0f + static_cast<float>(spot % 12) * 150, 0.5f, -900.0f + static_cast<float>(spot / 12) * 150});
        } else {
          // The wreck goes out of play; a fresh car takes over where it stood.
          wreck->SetActive(false);
          car->transform().setLocalPosition(at + Vector3{0, 0.5f, 8});
        }
      }
      minute[second / 60] += CpuSeconds() - start;
      awake[second / 60] += AwakeBodies();
    }
    first += minute.front();
    second2 += minute[1];
    last += minute.back();
    awakeFirst += awake.front();
    awakeLast += awake.back();
    objectsAtEnd = engine.objectCount();
  }
  state.counters["last/first_minute"] = last / first;
  state.counters["last/second_minute"] = last / second2;
  state.counters["awake_last/first_minute"] = awakeLast / awakeFirst;
  state.counters["first_minute_ms"] = first * 1e3 / static_cast<double>(state.iterations());
  state.counters["objects_at_end"] = static_cast<double>(objectsAtEnd);
  state.SetLabel("target: last/first_minute near 1 while the parts leave");
}
BENCHMARK_CAPTURE(BM_TenMinutesOfBreakUps, PartsSettleAndLeave, Ending{true, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenMinutesOfBreakUps, PartsStay, Ending{false, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenMinutesOfBreakUps, WrecksStayAndSleep, Ending{true, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
