#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/base/AssetCache.h"
#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/Asset.h"

namespace ca {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// A fixed noise sequence, so generated sounds are the same on every run.
struct Noise {
  uint32_t state = 0x12345678u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

std::shared_ptr<AudioClip> Make(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.resize(static_cast<size_t>(seconds * kRate));
  return c;
}

// A low engine drone: 55 Hz and its harmonics, whole cycles in one second so it loops without a seam.
std::shared_ptr<AudioClip> EngineHum(const std::string& name) {
  auto c = Make(name, 1.0f);
  const float weights[] = {0.5f, 0.3f, 0.2f, 0.12f, 0.08f};
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate, v = 0;
    for (int h = 0; h < 5; ++h) v += weights[h] * std::sin(2 * Mathf::PI * 55.0f * static_cast<float>(h + 1) * t);
    // A slow throb at 5 Hz (whole cycles too).
    c->samples[i] = 0.5f * v * (0.85f + 0.15f * std::sin(2 * Mathf::PI * 5.0f * t));
  }
  return c;
}

// Tyre squeal: band-limited noise around a wavering 900 Hz tone; the ends cross-fade so it loops.
std::shared_ptr<AudioClip> Skid(const std::string& name) {
  auto c = Make(name, 1.0f);
  Noise n;
  float lp = 0;
  size_t count = c->samples.size();
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    lp += 0.2f * (n.next() - lp);
    float tone = std::sin(2 * Mathf::PI * (900.0f * t + 20.0f * std::sin(2 * Mathf::PI * 3.0f * t) / (2 * Mathf::PI * 3.0f)));
    c->samples[i] = 0.35f * (0.6f * lp + 0.4f * tone);
  }
  size_t fade = count / 10;
  for (size_t i = 0; i < fade; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(fade);
    c->samples[i] = c->samples[i] * f + c->samples[count - fade + i] * (1 - f);
  }
  c->samples.resize(count - fade);
  return c;
}

// Two bell-like tones, a fifth apart, the second a moment later.
std::shared_ptr<AudioClip> PickChime(const std::string& name) {
  auto c = Make(name, 0.7f);
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float a = std::exp(-6 * t) * std::sin(2 * Mathf::PI * 880.0f * t);
    float t2 = t - 0.08f;
    float b = t2 > 0 ? std::exp(-6 * t2) * std::sin(2 * Mathf::PI * 1318.5f * t2) : 0.0f;
    c->samples[i] = 0.4f * (a + b);
  }
  return c;
}

// A noise burst with a falling low-pass and a thump under it.
std::shared_ptr<AudioClip> Explosion(const std::string& name) {
  auto c = Make(name, 1.6f);
  Noise n;
  float lp = 0;
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float cutoff = 0.02f + 0.4f * std::exp(-4 * t);
    lp += cutoff * (n.next() - lp);
    float thump = std::sin(2 * Mathf::PI * (60.0f - 20.0f * t) * t) * std::exp(-5 * t);
    c->samples[i] = std::clamp((1.5f * lp + 0.8f * thump) * std::exp(-2.2f * t), -1.0f, 1.0f);
  }
  return c;
}

// A car hitting something: a low thud, a short crunch of noise and the ring of
// bent metal (partials that are not harmonics of one another).
std::shared_ptr<AudioClip> Crash(const std::string& name) {
  auto c = Make(name, 0.8f);
  Noise n;
  float lp = 0;
  const float metal[] = {523.0f, 1231.0f, 2177.0f};
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    lp += 0.35f * (n.next() - lp);
    float thud = std::sin(2 * Mathf::PI * 70.0f * t) * std::exp(-12 * t);
    float ring = 0;
    for (float f : metal) ring += std::sin(2 * Mathf::PI * f * t) * std::exp(-7 * t);
    c->samples[i] = std::clamp(0.7f * thud + 0.8f * lp * std::exp(-14 * t) + 0.08f * ring, -1.0f, 1.0f);
  }
  return c;
}

std::shared_ptr<AudioClip> Click(const std::string& name) {
  auto c = Make(name, 0.04f);
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    c->samples[i] = 0.5f * std::sin(2 * Mathf::PI * 1800.0f * t) * std::exp(-120 * t);
  }
  return c;
}

// Reads a WAV file and converts it to our mono float format.
std::shared_ptr<AudioClip> FromWav(const std::filesystem::path& file, const std::string& name) {
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &format, &data, &length)) {
    Log::Error("sound \"" + file.string() + "\" cannot be read: " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1, AudioClip::kSampleRate) < 0) {
    Log::Error("sound \"" + file.string() + "\" has a format we cannot convert: " + SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::copy(data, data + length, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Error("sound \"" + file.string() + "\" cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  c->samples.resize(static_cast<size_t>(bytes) / sizeof(float));
  std::memcpy(c->samples.data(), buffer.data(), c->samples.size() * sizeof(float));
  return c;
}

AssetCache<AudioClip>& Cache() {
  static AssetCache<AudioClip> cache;
  return cache;
}

}  // namespace

namespace Sounds {

std::shared_ptr<AudioClip> Generate(const std::string& name) {
  if (name == "EngineHum") return EngineHum(name);
  if (name == "Skid") return Skid(name);
  if (name == "PickChime") return PickChime(name);
  if (name == "Explosion") return Explosion(name);
  if (name == "Crash") return Crash(name);
  if (name == "Click") return Click(name);
  return nullptr;
}

std::shared_ptr<AudioClip> Load(const std::string& name) {
  return Cache().get(ContentFolder().string() + "|" + name, [&]() -> std::shared_ptr<AudioClip> {
    std::filesystem::path file = FindAssetFile("sounds", name, ".wav");
    return file.empty() ? Generate(name) : FromWav(file, name);
  });
}

}  // namespace Sounds

namespace {
[[maybe_unused]] const bool installed = (AssetLoader<AudioClip>::function() = Sounds::Load, true);
}

}  // namespace ca
