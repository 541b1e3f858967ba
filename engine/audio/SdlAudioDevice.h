#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/audio/AudioDevice.h"

namespace ca {

// Mixes the voices into the default SDL output (stereo, 44.1 kHz).
class SdlAudioDevice final : public AudioDevice {
 public:
  // Null, with the reason logged, when there is no sound output. A device
  // opened held does not pull samples on its own, so only mix() calls do
  // (tests feed it by hand that way).
  static std::unique_ptr<SdlAudioDevice> Open(bool playing = true);
  ~SdlAudioDevice() override;

  void submit(std::vector<VoiceState> voices) override;
  // Fills `frames` stereo frames (the device's callback; public for tests).
  void mix(float* out, int frames);

 private:
  SdlAudioDevice() = default;
  struct Voice {
    VoiceState state;
    double position = 0;  // in samples of the clip
    double delaySamples = 0;
    // Each side's gain (the voice's gain through its pan), and the level it
    // moves towards sample by sample, so changes do not click.
    float gainLeft = 0, gainRight = 0;
    float targetLeft = 0, targetRight = 0;
    bool finished = false;
  };
  uint32_t device_ = 0;
  std::mutex mutex_;
  std::map<std::pair<uint64_t, uint32_t>, Voice> voices_;
};

}  // namespace ca
