#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/object/Object.h"

// A sound device that hears, as a window's does: the running engine hands it
// each frame's voices, and it keeps the last set. Sound work that skips itself
// while nothing is heard runs while one of these lives.
class Ears final : public ca::AudioDevice {
 public:
  explicit Ears(ca::Engine& engine) : engine_(engine) { engine_.addSystem(&audio_); }
  ~Ears() override { engine_.removeSystem(&audio_); }
  Ears(const Ears&) = delete;
  Ears& operator=(const Ears&) = delete;

  void submit(std::vector<ca::VoiceState> voices) override {
    heard_ = std::move(voices);
    ++frames_;
  }
  const std::vector<ca::VoiceState>& heard() const { return heard_; }
  int frames() const { return frames_; }
  // The voice last heard from `source`, or null when it was silent.
  const ca::VoiceState* voiceOf(const ca::Object& source) const {
    ca::ObjectId id = source.id();
    uint64_t key = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    for (const ca::VoiceState& v : heard_)
      if (v.source == key) return &v;
    return nullptr;
  }

 private:
  ca::Engine& engine_;
  ca::AudioSystem audio_{*this};
  std::vector<ca::VoiceState> heard_;
  int frames_ = 0;
};
