#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/base/EngineSystem.h"

namespace ca {

// Hands the live, playing sources to the device once per frame.
class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(AudioDevice& device) : device_(device), hears_(device.hears()) { hearing_ += hears_; }
  ~AudioSystem() override { hearing_ -= hears_; }
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  int rank() const override { return SystemRank::Audio; }
  void render() override;
  // This frame's voices (what render() submits).
  static std::vector<VoiceState> CurrentVoices();
  // Whether a system with a device that hears is running: work that only
  // makes sounds (a car's hum following its revs) can skip itself without one,
  // as in a headless run.
  static bool AnyHeard() { return hearing_ > 0; }

 private:
  static inline int hearing_ = 0;
  AudioDevice& device_;
  bool hears_;
};

}  // namespace ca
