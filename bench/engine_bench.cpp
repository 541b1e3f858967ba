// Engine overhead: a frame of a busy scene, loading a large scene file, Instantiate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/scene/SceneManager.h"

using namespace ca;

namespace {

// The one component of these benchmarks' objects. Its Update only adds one to a counter, so the
// frame time measured is nearly all the engine's own.
class Ticker : public Behaviour {
  CA_COMPONENT(Ticker)
 public:
  int ticks = 0;
  float speed = 1;
  Ref<GameObject> other;
  void Update() override { ++ticks; }
};

}  // namespace

// The schema names "speed" and "other" are the keys writeScene puts in each Ticker's JSON, so the
// two must change together; ticks is left out of the schema.
CA_REGISTER_COMPONENT(Ticker)
void Ticker::DeclareSchema(SchemaBuilder<Ticker>& s) { s.field("speed", &Ticker::speed).field("other", &Ticker::other); }

namespace {

// 2,000 objects in groups of four (a root and three children), one Ticker per group.
std::filesystem::path writeScene() {
  auto dir = std::filesystem::temp_directory_path() / "ca-bench-content";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["Big"]})";
  std::ofstream out(dir / "scenes" / "Big.json");
  out << "{\"objects\": [";
  for (int g = 0; g < 500; ++g) {
    // Every group but the first puts a comma before itself, which keeps the array valid JSON: g =
    // 0 writes G0 at x = 0, g = 7 writes ",{" and G7 at x = 7.
    out << (g ? "," : "") << "{\"name\": \"G" << g << "\", \"position\": [" << g << ", 0, 0], \"components\": "
        << "[{\"type\": \"Ticker\", \"speed\": 2, \"other\": \"./C0\"}], \"children\": ["
        << "{\"name\": \"C0\"}, {\"name\": \"C1\", \"position\": [0, 1, 0]}, {\"name\": \"C2\"}]}";
  }
  out << "]}";
  // Returning destroys the stream, which flushes and closes Big.json before the caller's engine
  // loads it.
  return dir;
}

void BM_FrameOf2000ObjectsWith500Updates(benchmark::State& state) {
  Engine engine{Engine::Settings{writeScene()}};
  engine.scenes().loadNow("Big");
  // One frame runs untimed, so work done only on the first frame after the load stays out of the
  // figure.
  engine.runFrame(1.0f / 60);
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.SetLabel("target: under 50 us");
}
BENCHMARK(BM_FrameOf2000ObjectsWith500Updates)->Unit(benchmark::kMicrosecond);

void BM_Load2000ObjectSceneFile(benchmark::State& state) {
  Engine engine{Engine::Settings{writeScene()}};
  // The file is written once, before the loop; only loadNow is timed.
  for (auto _ : state) engine.scenes().loadNow("Big");
  state.SetLabel("target: under 20 ms");
}
BENCHMARK(BM_Load2000ObjectSceneFile)->Unit(benchmark::kMillisecond);

void BM_Instantiate50ObjectTree(benchmark::State& state) {
  Engine engine;
  GameObject* root = GameObject::Create("Tree");
  root->AddComponent<Ticker>();
  // Starts at 1 because the root is the first of the 50 objects.
  for (int i = 1; i < 50; ++i) {
    GameObject* child = GameObject::Create("Part" + std::to_string(i));
    child->transform().SetParent(&root->transform());
    // Every child refers to the root, so the tree being cloned holds 49 references to one of its
    // own objects.
    child->AddComponent<Ticker>()->other = root;
  }
  for (auto _ : state) {
    GameObject* clone = GameObject::Instantiate(*root);
    benchmark::DoNotOptimize(clone);
    // Destroying the clone and running the frame after it are kept out of the time, leaving
    // Instantiate alone.
    state.PauseTiming();
    GameObject::Destroy(clone);
    engine.runFrame(1.0f / 60);
    state.ResumeTiming();
  }
  state.SetLabel("target: under 50 us");
}
BENCHMARK(BM_Instantiate50ObjectTree)->Unit(benchmark::kMicrosecond);

}  // namespace
