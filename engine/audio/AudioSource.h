#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Plays a clip, once or looping, at a volume (0..1) and pitch (speed).
// With `spatialBlend` 1 the sound is placed at the object: it rolls off with
// its distance from the listener and pans to the listener's side it is on;
// 0 (the default) plays it flat, the same everywhere; values between mix
// the two. Playback runs in real time, whatever the game's time scale, and
// keeps the same state with or without a sound device.
class AudioSource : public Behaviour {
  CA_COMPONENT(AudioSource)
 public:
  Asset<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;   // 0 flat .. 1 placed in the world
  float minDistance = 5.0f;    // metres: full volume inside it
  float maxDistance = 200.0f;  // metres: silent beyond it

  void Play();
  // Starts playing `delay` seconds from now (real time).
  void PlayDelayed(float delay);
  void Stop();
  // Playing, or waiting for a delayed start.
  bool isPlaying() const;
  // Seconds into the clip (0 while waiting or stopped).
  float time() const;
  // Changes each time playback (re)starts; the mixer follows it.
  uint32_t playCount() const { return playCount_; }
  double startsAt() const { return startAt_; }

  void OnEnable() override;
  void OnDisable() override;
  ~AudioSource() override;

 private:
  void PlayDelayedOp(float delay) { PlayDelayed(delay); }
  bool playing_ = false;
  double startAt_ = 0;  // real seconds, on the engine's unscaled clock
  uint32_t playCount_ = 0;
};

}  // namespace ca
