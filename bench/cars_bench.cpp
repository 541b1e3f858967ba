// What the cars cost to draw: frames of the race scene at 1280 × 720 in a
// window (under Xvfb, Mesa's software OpenGL) with the player's car and the
// three opponents of the lap race all driving in circles and sliding on
// their handbrakes, so their wheels mark the road, with and without the
// marks drawn; and the rebuild of a full ring of skid marks on its own.
// Besides the time, the frame counters say how many pixels the frame shaded
// (`fragments`, all passes) and how many of them were the cars' own
// (`car_fragments`: the last frame drawn again without the cars' parts):
// figures a busy machine does not blur.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <epoxy/gl.h>

#include "app/RunChoice.h"
#include "core/MConstants.h"
#include "drive/CarController.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Taps.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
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

// Every car drives itself round in circles and pulls its handbrake for a
// moment each lap, so that the rear breaks loose and the wheels mark the
// road. (On the handbrake alone a rear-driven car stands still: the brake
// holds the driven wheels.) Called each frame with the frame's number.
int SlideEveryCar(int frame) {
  int cars = 0;
  for (CarController* car : GameObject::FindObjectsOfType<CarController>()) {
    car->canControl = car->AIController = false;
    bool sliding = (frame + cars * 23) % 90 >= 60;
    car->input = CarInput{.throttle = sliding ? 0.4f : 1.0f, .steer = cars % 2 ? 1.0f : -1.0f, .handbrake = sliding ? 1.0f : 0.0f};
    ++cars;
  }
  return cars;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts the pixels shaded by the drawing between start() and stop(), where
// the driver can (0 where it cannot).
class FragmentCount {
 public:
  FragmentCount() {
    if (epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) glGenQueries(1, &query_);
  }
  ~FragmentCount() {
    if (query_) glDeleteQueries(1, &query_);
  }
  void start() {
    if (query_) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query_);
  }
  double stop() {
    if (!query_) return 0;
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 n = 0;
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &n);
    return static_cast<double>(n);
  }

 private:
  GLuint query_ = 0;
};

// The pixels the cars' own parts shade in the frame just drawn: the same
// frame drawn again with and without them.
double CarFragments(gl::GlRenderer& renderer, FragmentCount& count) {
  std::vector<MeshRenderer*> parts;
  for (CarController* car : GameObject::FindObjectsOfType<CarController>())
    for (MeshRenderer* r : car->gameObject().GetComponentsInChildren<MeshRenderer>())
      if (r->enabled()) parts.push_back(r);
  count.start();
  renderer.render();
  double with = count.stop();
  for (MeshRenderer* r : parts) r->setEnabled(false);
  count.start();
  renderer.render();
  double without = count.stop();
  for (MeshRenderer* r : parts) r->setEnabled(true);
  return with - without;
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
  int cars = 0, frame = 0;
  // Long enough for the ring of marks to fill.
  for (; frame < 360; ++frame) {
    cars = SlideEveryCar(frame);
    engine.runFrame(kFrame);
  }
  // Without the marks' object the ring still fills but is neither rebuilt nor drawn.
  if (!marks)
    if (auto* m = GameObject::FindObjectOfType<SkidmarkManager>()) m->gameObject().SetActive(false);
  FragmentCount fragments;
  double cpuStart = ProcessCpuSeconds();
  fragments.start();
  for (auto _ : state) {
    SlideEveryCar(frame++);
    engine.runFrame(kFrame);
    glFinish();  // count the drawing, not just the commands
  }
  double shaded = fragments.stop();
  double n = std::max<double>(static_cast<double>(state.iterations()), 1);
  // The processor time of the game's and the rasteriser's threads together,
  // which the others' work on a shared machine inflates much less than the wall clock.
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1e3 / n;
  state.counters["fragments"] = shaded / n;
  state.counters["car_fragments"] = CarFragments(renderer, fragments);
  state.counters["cars"] = cars;
  state.counters["drawn"] = renderer.stats().drawn;
  if (auto* m = GameObject::FindObjectOfType<SkidmarkManager>()) state.counters["marks"] = m->numMarks;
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
