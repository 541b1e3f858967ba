// Frames of the renderer at 1280 × 720 (under Xvfb, Mesa's software OpenGL):
// a race frame of each kind of course, with where its time goes; the first
// seconds of a race; the test scene and a scene of 2,000 objects; and the
// CPU time the user interface spends building its draw lists each frame.
//
// On a player's machine: taskset -c 0,1 env LP_NUM_THREADS=2 xvfb-run -a -s
// "-screen 0 1280x720x24" build/bench/render_bench --benchmark_filter=RaceFrame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include <epoxy/gl.h>

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/base/Random.h"
#include "engine/input/Taps.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGlOverlay.h"
#include "engine/ui/UiPainter.h"
#include "app/RunChoice.h"
#include "vehicles/Autopilot.h"

namespace {

const char* const kFixtures = CA_CONTENT_DIR "/../tests/fixtures/render";

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// A window with the renderer and the user interface, as the game runs them.
struct Window {
  std::unique_ptr<ca::SdlWindow> window = ca::SdlWindow::Open({"bench", 1280, 720, false, true});
  std::unique_ptr<ca::gl::GlRenderer> renderer;
  std::unique_ptr<ca::UiGlOverlay> overlay;
  Window(ca::Engine& engine) {
    if (!window) return;
    renderer = std::make_unique<ca::gl::GlRenderer>(*window);
    overlay = std::make_unique<ca::UiGlOverlay>();
    renderer->addOverlay(overlay.get());
    engine.addSystem(renderer.get());
  }
};

void RunFrames(benchmark::State& state, ca::Engine& engine) {
  Window w(engine);
  if (!w.window) {
    state.SkipWithError("no window could be opened");
    return;
  }
  for (auto _ : state) {
    engine.runFrame(1.0f / 60.0f);
    glFinish();  // count the drawing, not just the commands
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = w.renderer->stats().drawn;
  engine.removeSystem(w.renderer.get());
}

void BM_TestSceneFrame(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no DISPLAY (run under xvfb-run)");
  ca::Engine engine{ca::Engine::Settings{kFixtures}};
  engine.scenes().loadNow("RenderTest");
  RunFrames(state, engine);
}
BENCHMARK(BM_TestSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// 2,000 lit cubes of four materials, all in view (a wall of 50 × 40 in front of the camera), plus the test scene's UI.
void BM_TwoThousandObjectsFrame(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no DISPLAY (run under xvfb-run)");
  ca::Engine engine{ca::Engine::Settings{kFixtures}};
  engine.scenes().loadNow("RenderTest");
  ca::GameObject::Find("Box")->SetActive(false);
  auto cube = ca::AssetLoader<ca::Mesh>::Load("Cube");
  const char* materials[] = {"Lit/#c04040", "Lit/#40c040", "Lit/#4040c0", "Lit/#c0c040"};
  for (int i = 0; i < 2000; ++i) {
    ca::GameObject* o = ca::GameObject::Create("Crate");
    o->transform().setLocalPosition({(static_cast<float>(i % 50) - 24.5f) * 1.1f, (static_cast<float>(i / 50) - 19.5f) * 1.1f, 30.0f});
    o->transform().setLocalScale({0.8f, 0.8f, 0.8f});
    o->AddComponent<ca::MeshFilter>()->mesh = cube;
    o->AddComponent<ca::MeshRenderer>()->material = ca::AssetLoader<ca::Material>::Load(materials[i % 4]);
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_TwoThousandObjectsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A race frame behind the chase camera while the autopilot drives, at each
// graphics setting, for each kind of course: a plain level, the lap race with three rivals, the tallest
// mega tower (the car on its way up) and the free area. The drive up to the
// measured frames runs without drawing. The counters split a frame into the
// sun's shadow map, the 3D scene, the user interface and the swap (each
// finished before the next starts, so they add up to a little more than a
// frame that overlaps them).
struct RaceCase {
  const char* label;
  ca::MConstants::GAME_MODES mode;
  int level;
  float driveSeconds;
};
const RaceCase kRaceCases[] = {
    {"level 1", ca::MConstants::GAME_MODES::LEVEL, 1, 6},
    {"lap race, 3 rivals", ca::MConstants::GAME_MODES::LEVEL, 6, 6},
    {"mega 15 tower", ca::MConstants::GAME_MODES::MEGA, 15, 16},
    {"free area", ca::MConstants::GAME_MODES::FREE, 1, 6},
};

void BM_RaceFrame(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no DISPLAY (run under xvfb-run)");
  const RaceCase& c = kRaceCases[state.range(0)];
  const char* const qualities[] = {"high", "medium", "low"};
  const char* quality = qualities[state.range(1)];
  auto window = ca::SdlWindow::Open({"bench", 1280, 720, false, true});
  if (!window) return state.SkipWithError("no window could be opened");
  ca::Engine engine{ca::Engine::Settings{CA_CONTENT_DIR}};
  ca::gl::GlRenderer renderer(*window);
  renderer.setQuality(*ca::RenderQuality::Named(quality));
  ca::UiGlOverlay overlay;
  renderer.addOverlay(&overlay);
  ca::Autopilot::engaged = true;
  ca::Random::InitState(0);
  ca::RunChoice run{c.mode, c.level, std::nullopt};
  if (auto problem = run.start(engine.scenes())) return state.SkipWithError(problem->c_str());
  constexpr float kFrame = 1.0f / 60.0f;
  for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
  // Past the story camera: the race starts behind the car.
  if (ca::GameObject* skip = ca::GameObject::Find("HUD/MissionInfo/Skip")) ca::Taps::Tap(*skip);
  for (int i = 0; i < static_cast<int>(c.driveSeconds * 60); ++i) engine.runFrame(kFrame);
  engine.addSystem(&renderer);
  for (int i = 0; i < 10; ++i) engine.runFrame(kFrame);  // uploads
  renderer.setProfiling(true);
  double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    engine.runFrame(kFrame);
    glFinish();  // count the drawing, not just the commands
  }
  double cpu = ProcessCpuSeconds() - cpuStart;
  const auto& p = renderer.profile();
  double n = p.frames > 0 ? p.frames : 1;
  // The processor time of the game's and the rasteriser's threads together:
  // on a shared machine the wall clock also counts the others' work, this
  // does not; a frame on two free cores takes at least half of it.
  state.counters["cpu_ms"] = cpu * 1e3 / n;
  state.counters["shadow_ms"] = p.shadowSeconds * 1e3 / n;
  state.counters["scene_ms"] = p.sceneSeconds * 1e3 / n;
  state.counters["ui_ms"] = p.overlaySeconds * 1e3 / n;
  state.counters["swap_ms"] = p.swapSeconds * 1e3 / n;
  state.counters["drawn"] = renderer.stats().drawn;
  state.counters["culled"] = renderer.stats().culled;
  state.counters["moving_casters"] = renderer.stats().dynamicShadowCasters;
  state.SetLabel(std::string(c.label) + ", " + quality);
  engine.removeSystem(&renderer);
  ca::Autopilot::engaged = false;
}
// Each kind at each graphics setting (high draws the view at full size).
BENCHMARK(BM_RaceFrame)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first seconds of the lap race at high, from "START NOW": every car's
// wheels smoke as it leaves the grid, the player's smoke drifting past the
// chase camera. The mean and the slowest frame (wall and processor ms).
void BM_RaceStartFrames(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no DISPLAY (run under xvfb-run)");
  auto window = ca::SdlWindow::Open({"bench", 1280, 720, false, true});
  if (!window) return state.SkipWithError("no window could be opened");
  constexpr float kFrame = 1.0f / 60.0f;
  double wall = 0, cpu = 0, worstWall = 0, worstCpu = 0;
  int frames = 0;
  for (auto _ : state) {
    ca::Engine engine{ca::Engine::Settings{CA_CONTENT_DIR}};
    ca::gl::GlRenderer renderer(*window);
    renderer.setQuality(*ca::RenderQuality::Named("high"));
    ca::UiGlOverlay overlay;
    renderer.addOverlay(&overlay);
    engine.addSystem(&renderer);
    ca::Autopilot::engaged = true;
    ca::Random::InitState(0);
    ca::RunChoice run{ca::MConstants::GAME_MODES::LEVEL, 6, std::nullopt};
    if (auto problem = run.start(engine.scenes())) return state.SkipWithError(problem->c_str());
    for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
    if (ca::GameObject* skip = ca::GameObject::Find("HUD/MissionInfo/Skip")) ca::Taps::Tap(*skip);
    for (int i = 0; i < 150; ++i) {
      auto begin = std::chrono::steady_clock::now();
      double cpuBegin = ProcessCpuSeconds();
      engine.runFrame(kFrame);
      glFinish();
      double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), c = ProcessCpuSeconds() - cpuBegin;
      wall += w;
      cpu += c;
      worstWall = std::max(worstWall, w);
      worstCpu = std::max(worstCpu, c);
      ++frames;
    }
    engine.removeSystem(&renderer);
    ca::Autopilot::engaged = false;
  }
  state.counters["mean_ms"] = wall * 1e3 / frames;
  state.counters["mean_cpu_ms"] = cpu * 1e3 / frames;
  state.counters["worst_ms"] = worstWall * 1e3;
  state.counters["worst_cpu_ms"] = worstCpu * 1e3;
}
BENCHMARK(BM_RaceStartFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The draw lists alone (no graphics context): the test scene's canvas, and one with 200 texts and images.
void BM_BuildDrawLists(benchmark::State& state) {
  ca::Engine engine{ca::Engine::Settings{kFixtures}};
  engine.scenes().loadNow("RenderTest");
  ca::GameObject* ui = ca::GameObject::Find("UI");
  ca::GameObject* title = ca::GameObject::Find("UI/Title");
  ca::GameObject* bar = ca::GameObject::Find("UI/Bar");
  for (int i = 0; i < state.range(0); ++i) {
    ca::GameObject::Instantiate(i % 2 ? *title : *bar, &ui->transform());
  }
  ca::UiPainter painter{nullptr, nullptr};
  painter.build(1280, 720);  // the font atlas is built once, outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(painter.build(1280, 720));
  state.SetLabel(std::to_string(state.range(0) + 5) + " graphics");
}
BENCHMARK(BM_BuildDrawLists)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// The first frame's font atlas for a scene whose texts use `range(0)` different Chinese letters.
void BM_FontAtlasFirstBuild(benchmark::State& state) {
  ca::Engine engine{ca::Engine::Settings{kFixtures}};
  engine.scenes().loadNow("RenderTest");
  std::string letters;
  for (int i = 0; i < state.range(0); ++i) {
    unsigned c = 0x4E00 + static_cast<unsigned>(i) * 7;  // spread over the common block
    letters += static_cast<char>(0xE0 | (c >> 12));
    letters += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    letters += static_cast<char>(0x80 | (c & 0x3F));
  }
  ca::GameObject::Find("UI/Title")->GetComponent<ca::Text>()->text = letters;
  for (auto _ : state) {
    ca::UiPainter painter{nullptr, nullptr};
    benchmark::DoNotOptimize(painter.build(1280, 720));
  }
}
BENCHMARK(BM_FontAtlasFirstBuild)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
