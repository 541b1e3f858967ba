// Encoding plus decoding the default progress record, in memory and through a
// file, and the platform's own BinaryFormatter doing the same round trips of
// the same record in its own loop (fixtures/save/Peer.cs under Mono). The
// crash-safe save the stores make (flushed to the disk) is timed on its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "core/PlayerDataController.h"
#include "core/save/RecordFile.h"
#include "core/save/SaveCodec.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"

namespace {

// A data folder and workspace for this run, removed at exit.
const std::filesystem::path& ScratchDir() {
  struct Scratch {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ca-bench-" + std::to_string(std::random_device{}()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const Scratch scratch;
  return scratch.dir;
}

// The record a first start builds from the menu scene's default data.
const ca::PlayerDataSerializeable& DefaultRecord() {
  static const ca::PlayerDataSerializeable record = [] {
    ca::DataFolder::Set(ScratchDir());
    ca::Engine engine{ca::Engine::Settings{CA_CONTENT_DIR}};
    engine.scenes().loadNow("UIScene");
    return *ca::PlayerDataController::Instance->playerData;
  }();
  return record;
}

void EncodeDecodeDefaultRecord(benchmark::State& state) {
  const ca::PlayerDataSerializeable& record = DefaultRecord();
  for (auto _ : state) {
    std::vector<uint8_t> bytes = ca::save::SaveCodec::Encode(record);
    ca::PlayerDataSerializeable back = ca::save::SaveCodec::Decode<ca::PlayerDataSerializeable>(bytes);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(EncodeDecodeDefaultRecord);

// Each half on its own, and reading through the object graph as files of
// other layouts are read.
void EncodeDefaultRecord(benchmark::State& state) {
  const ca::PlayerDataSerializeable& record = DefaultRecord();
  for (auto _ : state) benchmark::DoNotOptimize(ca::save::SaveCodec::Encode(record));
}
BENCHMARK(EncodeDefaultRecord);

void DecodeDefaultRecord(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ca::save::SaveCodec::Encode(DefaultRecord());
  for (auto _ : state) benchmark::DoNotOptimize(ca::save::SaveCodec::Decode<ca::PlayerDataSerializeable>(bytes));
}
BENCHMARK(DecodeDefaultRecord);

void DecodeDefaultRecordThroughTheGraph(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ca::save::SaveCodec::Encode(DefaultRecord());
  for (auto _ : state)
    benchmark::DoNotOptimize(ca::save::SaveCodec::Decode<ca::PlayerDataSerializeable>(ca::save::SaveCodec::Parse(bytes)));
}
BENCHMARK(DecodeDefaultRecordThroughTheGraph);

// Written as the formatter's file stream writes (created or truncated, not
// flushed to the disk), read back as the stores read.
void EncodeDecodeDefaultRecordThroughAFile(benchmark::State& state) {
  const ca::PlayerDataSerializeable& record = DefaultRecord();
  std::filesystem::path file = ScratchDir() / "trips.Gd";
  for (auto _ : state) {
    std::vector<uint8_t> bytes = ca::save::SaveCodec::Encode(record);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd < 0 || ::close(fd) != 0 || !written) {
      state.SkipWithError("cannot write the file");
      return;
    }
    ca::PlayerDataSerializeable back;
    if (ca::save::RecordFile::Load(file, back) != ca::save::LoadResult::Loaded) {
      state.SkipWithError("cannot read the file back");
      return;
    }
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(EncodeDecodeDefaultRecordThroughAFile);

// The stores' own save, flushed to the disk and renamed into place, then their load.
void SaveAndLoadDefaultRecordCrashSafely(benchmark::State& state) {
  const ca::PlayerDataSerializeable& record = DefaultRecord();
  std::filesystem::path file = ScratchDir() / "safe.Gd";
  for (auto _ : state) {
    ca::PlayerDataSerializeable back;
    if (!ca::save::RecordFile::Save(file, record) || ca::save::RecordFile::Load(file, back) != ca::save::LoadResult::Loaded) {
      state.SkipWithError("the store's save or load failed");
      return;
    }
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(SaveAndLoadDefaultRecordCrashSafely)->UseRealTime();

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (pclose(p) != 0) out.clear();
  }
  return out;
}

// One iteration that reports the peer's own time per round trip; `mode` is
// the peer's "bench" (in memory) or "bench-file".
void MonoBinaryFormatter(benchmark::State& state, const char* mode) {
  const std::filesystem::path& dir = ScratchDir();
  std::filesystem::path source = std::filesystem::path(CA_CONTENT_DIR).parent_path() / "tests/fixtures/save/Peer.cs";
  std::filesystem::path record = dir / "GameState.Gd";
  std::vector<uint8_t> bytes = ca::save::SaveCodec::Encode(DefaultRecord());
  std::ofstream(record, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::string exe = (dir / "CrashArena.exe").string();
  if (!std::filesystem::exists(exe) &&
      std::system(("mcs -nologo -out:'" + exe + "' '" + source.string() + "' >/dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError("mcs cannot compile the peer");
    return;
  }
  for (auto _ : state) {
    std::string ns = Output("mono '" + exe + "' " + mode + " 20000 '" + record.string() + "'");
    if (ns.empty()) {
      state.SkipWithError("the peer did not run");
      return;
    }
    state.SetIterationTime(std::stod(ns) * 1e-9);
  }
}
BENCHMARK_CAPTURE(MonoBinaryFormatter, RoundTrip, "bench")->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(MonoBinaryFormatter, RoundTripThroughAFile, "bench-file")->Iterations(1)->UseManualTime();

}  // namespace
