// The SDL mixer's callback: one 1024-frame buffer (23 ms of sound) with the
// voices of a race (a hum and a squeal per car, panned, and a crash), flat
// and placed, on SDL's silent "dummy" output.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/SdlAudioDevice.h"

namespace {

void MixARaceBuffer(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = ca::SdlAudioDevice::Open(/*playing=*/false);  // only the benchmark mixes
  if (!device) {
    state.SkipWithError("SDL has no dummy audio output here");
    return;
  }
  bool placed = state.range(0) != 0;
  std::vector<ca::VoiceState> voices;
  const char* clips[] = {"EngineHum", "Skid", "Crash"};
  for (uint64_t car = 0; car < 4; ++car)
    for (int i = 0; i < 3; ++i) {
      ca::VoiceState v;
      v.source = car * 3 + static_cast<uint64_t>(i) + 1;
      v.playCount = 1;
      v.clip = ca::Sounds::Generate(clips[i]);
      v.loop = i < 2;
      v.gain = 0.5f;
      v.pitch = 1.3f;
      v.pan = placed ? -0.8f + 0.5f * static_cast<float>(car) : 0.0f;
      voices.push_back(v);
    }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    device->submit(voices);
    device->mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(placed ? "12 panned voices" : "12 flat voices");
}
BENCHMARK(MixARaceBuffer)->Arg(0)->Arg(1);

}  // namespace
