#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/base/EngineSystem.h"

namespace ca {

// Hands the live, playing sources to the device once per frame.
class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(AudioDevice& device) : device_(device) {}
  int rank() const override { return SystemRank::Audio; }
  void render() override;
  // This frame's voices (what render() submits).
  static std::vector<VoiceState> CurrentVoices();

 private:
  AudioDevice& device_;
};

}  // namespace ca
