// Soak: 1,800 loads of the menu scene, whose objects are the progress and
// promotion stores, against the same objects without the stores. Memory stays
// flat and a load takes as long at the end as at the start: each visit's
// stores give way to the ones already awake and nothing piles up.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ads/PromoDataController.h"
#include "core/PlayerDataController.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"

using namespace ca;

namespace {

constexpr int kReloads = 1800;
constexpr int kWindow = 100;  // reloads averaged at the start (after the first, which writes the files) and at the end

// This thread's processor time: on a shared machine, steadier than the wall clock.
double CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double ResidentMiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A content folder with the menu scene as it is ("UIScene") and with its
// objects stripped of their components ("NoStores"); a data folder beside it.
struct Folders {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("ca-soak-" + std::to_string(std::random_device{}()));
  Folders() {
    std::filesystem::create_directories(root / "content" / "scenes");
    std::filesystem::create_directories(root / "data");
    nlohmann::json menu = nlohmann::json::parse(std::ifstream(CA_CONTENT_DIR "/scenes/UIScene.json"));
    std::ofstream(root / "content" / "scenes" / "UIScene.json") << menu.dump();
    std::vector<nlohmann::json*> open{&menu["objects"]};
    while (!open.empty()) {
      nlohmann::json* nodes = open.back();
      open.pop_back();
      for (auto& node : *nodes) {
        node.erase("components");
        if (node.contains("children")) open.push_back(&node["children"]);
      }
    }
    std::ofstream(root / "content" / "scenes" / "NoStores.json") << menu.dump();
    std::ofstream(root / "content" / "scenes" / "build.json") << R"({"scenes": ["UIScene", "NoStores"]})";
  }
  ~Folders() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

void BM_SceneReloads(benchmark::State& state, const char* scene) {
  Folders folders;
  DataFolder::Set(folders.root / "data");
  Log::SetQuiet(true);  // each visit logs that its stores give way; the terminal is not what is measured
  for (auto _ : state) {
    Engine engine{Engine::Settings{folders.root / "content"}};
    std::vector<double> micros;
    micros.reserve(kReloads);
    double startMiB = 0;
    for (int i = 0; i < kReloads; ++i) {
      double begin = CpuMicros();
      engine.scenes().loadNow(scene);
      engine.runFrame(1.0f / 60);
      micros.push_back(CpuMicros() - begin);
      if (i == kWindow) startMiB = ResidentMiB();
    }
    auto mean = [&](int from) {  // of kWindow reloads
      double sum = 0;
      for (int i = from; i < from + kWindow; ++i) sum += micros[i];
      return sum / kWindow;
    };
    state.counters["first_us"] = mean(1);
    state.counters["last_us"] = mean(kReloads - kWindow);
    state.counters["last/first"] = mean(kReloads - kWindow) / mean(1);
    state.counters["grew_MiB"] = ResidentMiB() - startMiB;
    state.counters["stores"] = static_cast<double>(GameObject::FindObjectsOfType<PlayerDataController>(true).size() +
                                                   GameObject::FindObjectsOfType<PromoDataController>(true).size());
  }
  state.SetLabel(std::to_string(kReloads) + " loads; target: last/first near 1, grew_MiB near 0, stores 2 (or 0)");
}
BENCHMARK_CAPTURE(BM_SceneReloads, WithBothStores, "UIScene")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneReloads, WithoutStores, "NoStores")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
