/*
 * Mixes the game's voices into SDL's stereo float stream. The game calls submit with the full
 * voice set, while SDL calls mix through Callback on its own audio thread; both take mutex_
 * because they share voices_. submit sets the targets and mix owns the progress: position,
 * remaining delay and the gains gliding towards those targets.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"

namespace ca {

namespace {
void Callback(void* self, Uint8* stream, int bytes) {
  // SDL counts bytes; one stereo frame is two floats, so 8192 bytes are 1024 frames.
  static_cast<SdlAudioDevice*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Constant-power pan (left² + right² stays 2), scaled so the middle plays
// each side at the voice's own gain, exactly as an unpanned voice.
std::pair<float, float> PanGains(float pan) {
  if (pan == 0) return {1.0f, 1.0f};
  constexpr float kSqrt2 = 1.41421356f;
  // Maps -1..1 to 0..π/2: pan 1 gives left 0 and right about 1.41, pan 0 would give 1 on both
  // sides.
  float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * Mathf::PI / 4;
  return {kSqrt2 * std::cos(angle), kSqrt2 * std::sin(angle)};
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(bool playing) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = d.get();
  // With no changes allowed (the last 0), SDL converts for the hardware itself, so mix can rely on
  // stereo floats at 44.1 kHz.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!d->device_) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    // The destructor skips its cleanup when device_ is 0, so the subsystem is released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; without this call the callback does not run.
  if (playing) SDL_PauseAudioDevice(d->device_, 0);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_) {
    // Closing comes first so the callback has ended before voices_ and mutex_ are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioDevice::submit(std::vector<VoiceState> states) {
  std::lock_guard lock(mutex_);
  std::map<std::pair<uint64_t, uint32_t>, Voice> next;
  for (VoiceState& s : states) {
    auto key = std::make_pair(s.source, s.playCount);
    auto it = voices_.find(key);
    auto [left, right] = PanGains(s.pan);
    Voice v;
    // A voice already known keeps its position, delay and current gains, so a submit each frame
    // does not disturb it.
    if (it != voices_.end()) v = it->second;
    v.targetLeft = s.gain * left;
    v.targetRight = s.gain * right;
    if (it == voices_.end()) {
      v.delaySamples = s.delay * AudioClip::kSampleRate;
      // A new voice starts at its full level; only later changes glide.
      v.gainLeft = v.targetLeft;
      v.gainRight = v.targetRight;
    }
    v.state = std::move(s);
    // A finished voice stays (silent) while its source still reports it, so it never starts over.
    next.emplace(key, std::move(v));
  }
  // Voices missing from the new set are dropped here, which is how a stopped source falls silent.
  voices_ = std::move(next);
}

void SdlAudioDevice::mix(float* out, int frames) {
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (auto& [key, v] : voices_) {
    if (v.finished || !v.state.clip || v.state.clip->samples.empty()) continue;
    const std::vector<float>& samples = v.state.clip->samples;
    double n = static_cast<double>(samples.size());
    for (int i = 0; i < frames; ++i) {
      if (v.delaySamples > 0) {
        v.delaySamples -= 1;
        continue;
      }
      if (v.position >= n) {
        if (!v.state.loop) {
          v.finished = true;
          break;
        }
        // Wrapping with fmod keeps the overshoot, so a loop at a fractional pitch stays in step.
        v.position = std::fmod(v.position, n);
      }
      size_t a = static_cast<size_t>(v.position);
      // The sample after the last is the first one in a loop, which hides the seam, and the last
      // one again otherwise.
      size_t b = a + 1 < samples.size() ? a + 1 : (v.state.loop ? 0 : a);
      float f = static_cast<float>(v.position - static_cast<double>(a));
      float sample = samples[a] + (samples[b] - samples[a]) * f;
      // Each frame closes 0.2% of the gap, so about 63% of a change is done after 500 frames, some
      // 11 ms.
      v.gainLeft += (v.targetLeft - v.gainLeft) * 0.002f;
      v.gainRight += (v.targetRight - v.gainRight) * 0.002f;
      out[i * 2] += sample * v.gainLeft;
      out[i * 2 + 1] += sample * v.gainRight;
      v.position += v.state.pitch;
    }
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace ca
