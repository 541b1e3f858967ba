// The race scene's costs: lap races with three and with seven opponents driven to
// their end by the autopilot (how many times faster than real time, and the peak
// memory of the process), and loading the scene.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include "app/RunChoice.h"
#include "drive/CarController.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "hud/HudMenuManager.h"
#include "vehicles/Autopilot.h"

using namespace ca;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Level 6, "Ring Race": two laps against three opponents (four cars); level
// 14, "Grand Prix": two laps against seven (eight cars).
constexpr float kLimitSeconds = 300;

// The main thread's processor time, the clock physics_bench's rates are
// counted by: a busy machine stretches the wall clock, much less this.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

bool Ended() {
  HudMenuManager* hud = HudMenuManager::instance.get();
  return hud && ((hud->gameOverMenu && hud->gameOverMenu->activeInHierarchy()) ||
                 (hud->reviveMenu && hud->reviveMenu->activeInHierarchy()));
}

int Opponents() {
  int n = 0;
  for (CarController* car : GameObject::FindObjectsOfType<CarController>()) n += car->AIController;
  return n;
}

void BM_AutopilotLapRace(benchmark::State& state) {
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  Autopilot::engaged = true;
  double simulated = 0, wall = 0, drivingSimulated = 0, drivingWall = 0, drivingCpu = 0;
  int opponents = 0;
  bool won = true;
  for (auto _ : state) {
    Random::InitState(0);
    RunChoice run{MConstants::GAME_MODES::LEVEL, static_cast<int>(state.range(0)), std::nullopt};
    run.applyBeforeLoad();
    engine.scenes().loadNow(RunChoice::RaceScene);
    run.applyAfterLoad();
    auto start = std::chrono::steady_clock::now(), released = start;
    double releasedCpu = ThreadSeconds();
    int frames = 0, releasedAt = -1;
    while (!Ended() && frames * kFrame < kLimitSeconds) {
      engine.runFrame(kFrame);
      if (++frames == 120) opponents = Opponents();
      if (releasedAt < 0 && MConstants::isGameStarted) {
        releasedAt = frames;
        released = std::chrono::steady_clock::now();
        releasedCpu = ThreadSeconds();
      }
    }
    auto end = std::chrono::steady_clock::now();
    drivingCpu += ThreadSeconds() - releasedCpu;
    wall += std::chrono::duration<double>(end - start).count();
    simulated += frames * kFrame;
    // The story camera's hold is cheap; the race proper on its own:
    drivingWall += std::chrono::duration<double>(end - released).count();
    drivingSimulated += (frames - std::max(releasedAt, 0)) * kFrame;
    won = won && MConstants::isPlayerWin;
  }
  Autopilot::engaged = false;
  state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = simulated / wall;
  state.counters["times_real_time_driving"] = drivingSimulated / drivingWall;
  state.counters["times_real_time_driving_cpu"] = drivingSimulated / drivingCpu;
  state.counters["opponents"] = opponents;
  state.counters["won"] = won;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_AutopilotLapRace)->ArgName("level")->Arg(6)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadRaceScene(benchmark::State& state) {
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  RunChoice{MConstants::GAME_MODES::LEVEL, 1, std::nullopt}.applyBeforeLoad();
  engine.scenes().loadNow(RunChoice::RaceScene);  // the first load also reads the assets
  for (auto _ : state) engine.scenes().loadNow(RunChoice::RaceScene);
  state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_LoadRaceScene)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
