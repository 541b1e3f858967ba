#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace ca {

// What the mixer should be playing, as the game sees it this frame.
struct VoiceState {
  uint64_t source = 0;     // which source (its object id)
  uint32_t playCount = 0;  // a new count restarts the voice
  std::shared_ptr<const AudioClip> clip;
  float gain = 1;  // source volume × listener volume (0 when muted or paused)
  float pan = 0;  // -1 left .. 1 right, constant power; 0 plays both sides at the gain
  float pitch = 1;
  bool loop = false;
  double delay = 0;  // seconds until a new voice starts
};

// Where sound goes: the SDL device, or nowhere (headless).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Replaces the voice set; voices of sources no longer listed stop.
  virtual void submit(std::vector<VoiceState> voices) = 0;
  // Whether what it is given reaches anyone's ears.
  virtual bool hears() const { return true; }
};

class NullAudioDevice final : public AudioDevice {
 public:
  void submit(std::vector<VoiceState>) override {}
  bool hears() const override { return false; }
};

}  // namespace ca
