// The game started as a player's machine starts it, in a process of its own,
// headless and in a window: the time from its start to the end of the first
// frame, and the process's peak memory, for the menus and for runs of the
// race scene. In a window the frame is drawn: programs compiled, textures
// uploaded, the race's warm-up. On a player's machine: taskset -c 0,1 env
// LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/startup_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Start {
  const char* label;
  std::vector<std::string> args;  // after --headless --frames 1
};

const Start kStarts[] = {
    {"menus", {}},
    {"level 6 (lap race, 4 cars)", {"--mode", "LEVEL", "--level", "6"}},
    {"level 14 (lap race, 8 cars)", {"--mode", "LEVEL", "--level", "14"}},
    {"mega 15", {"--mode", "MEGA", "--level", "15"}},
    {"free driving", {"--mode", "FREE"}},
};

// A data folder of its own, so no save of the player's is read or written.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crash-arena-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void TimeStartToFirstFrame(benchmark::State& state, bool headless) {
  const Start& start = kStarts[state.range(0)];
  ScratchFolder data;
  std::vector<std::string> args = {CA_BINARY, "--frames", "1", "--data-dir", data.path()};
  if (headless) args.insert(args.begin() + 1, "--headless");
  args.insert(args.end(), start.args.begin(), start.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  double peakMb = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("the game did not start");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not end its first frame cleanly");
      break;
    }
    peakMb = std::max(peakMb, usage.ru_maxrss / 1024.0);  // kilobytes on Linux
  }
  posix_spawn_file_actions_destroy(&quiet);
  state.SetLabel(start.label);
  state.counters["peak_MB"] = peakMb;
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) { TimeStartToFirstFrame(state, true); }
BENCHMARK(BM_HeadlessStartToFirstFrame)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// At the default graphics setting, 1280 × 720.
void BM_WindowedStartToFirstFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return state.SkipWithError("no DISPLAY (run under xvfb-run)");
  TimeStartToFirstFrame(state, false);
}
BENCHMARK(BM_WindowedStartToFirstFrame)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
