// What the cars cost to draw: frames of the race scene at 1280 × 720 in a
// window (under Xvfb, Mesa's software OpenGL) with the player's car and the
// three opponents of the lap race all sliding in handbrake circles, so their
// wheels mark the road all the time, with and without the marks drawn; and
// the rebuild of a full ring of skid marks on its own.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "app/RunChoice.h"
#include "core/MConstants.h"
#include "drive/CarController.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Taps.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiGlOverlay.h"
#include "vehicles/SkidmarkManager.h"

namespace {

using namespace ca;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRaceLevel = 6;  // two laps against three opponents

// CA_BENCH_CONTENT names another content folder to compare with (an
// earlier version of the cars, say).
const char* Content() {
  const char* other = std::getenv("CA_BENCH_CONTENT");
  return other && *other ? other : CA_CONTENT_DIR;
}

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Every car drives itself in a tight circle on its handbrake.
int SlideEveryCar() {
  int cars = 0;
  for (CarController* car : GameObject::FindObjectsOfType<CarController>()) {
    car->canControl = car->AIController = false;
    car->input = CarInput{.throttle = 0.8f, .steer = cars % 2 ? 1.0f : -1.0f, .handbrake = 1};
    ++cars;
  }
  return cars;
}

void RaceFrames(benchmark::State& state, bool marks) {
  if (!HasDisplay()) return state.SkipWithError("no DISPLAY (run under xvfb-run)");
  auto window = SdlWindow::Open({"bench", 1280, 720, false, true});
  if (!window) return state.SkipWithError("no window could be opened");
  Engine engine{Engine::Settings{Content()}};
  gl::GlRenderer renderer(*window);
  UiGlOverlay overlay;
  renderer.addOverlay(&overlay);
  engine.addSystem(&renderer);
  Random::InitState(0);
  RunChoice run{MConstants::GAME_MODES::LEVEL, kRaceLevel, std::nullopt};
  run.applyBeforeLoad();
  engine.scenes().loadNow(RunChoice::RaceScene);
  run.applyAfterLoad();
  // Past the countdown (the cars stand still until it releases them), and
  // long enough for every opponent to be let out.
  for (int i = 0; i < 1500 && !MConstants::isGameStarted; ++i) {
    if (GameObject* skip = GameObject::Find("HUD/MissionInfo/Skip")) Taps::Tap(*skip);
    engine.runFrame(kFrame);
  }
  for (int i = 0; i < 300; ++i) engine.runFrame(kFrame);
  int cars = SlideEveryCar();
  // Long enough for the ring of marks to fill.
  for (int i = 0; i < 360; ++i) engine.runFrame(kFrame);
  // Without the marks' object the ring still fills but is neither rebuilt nor drawn.
  if (!marks)
    if (auto* m = GameObject::FindObjectOfType<SkidmarkManager>()) m->gameObject().SetActive(false);
  for (auto _ : state) {
    engine.runFrame(kFrame);
    glFinish();  // count the drawing, not just the commands
  }
  state.counters["cars"] = cars;
  state.counters["drawn"] = renderer.stats().drawn;
  engine.removeSystem(&renderer);
}

void BM_RaceFrameFourCarsSliding(benchmark::State& state) { RaceFrames(state, true); }
BENCHMARK(BM_RaceFrameFourCarsSliding)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the marks switched off: what drawing and rebuilding them costs.
void BM_RaceFrameFourCarsSlidingWithoutMarks(benchmark::State& state) { RaceFrames(state, false); }
BENCHMARK(BM_RaceFrameFourCarsSlidingWithoutMarks)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full ring of four trails, one section more and the mesh rebuilt, each frame.
void BM_SkidmarkRebuildFullRing(benchmark::State& state) {
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  GameObject* holder = GameObject::Create("Skidmarks");
  holder->AddComponent<MeshFilter>();
  auto* marks = holder->AddComponent<SkidmarkManager>();
  int last[4] = {-1, -1, -1, -1};
  int n = 0;
  auto add = [&] {
    int wheel = n % 4;
    float along = static_cast<float>(n / 4) * 0.3f;
    last[wheel] = marks->AddSkidMark({wheel * 1.5f, 0, along}, Vector3::up(), 0.7f, last[wheel]);
    ++n;
  };
  for (int i = 0; i < marks->maxMarks; ++i) add();
  for (auto _ : state) {
    add();
    marks->refreshMesh();
  }
  state.counters["vertices"] = marks->mesh()->vertexCount();
}
BENCHMARK(BM_SkidmarkRebuildFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace
