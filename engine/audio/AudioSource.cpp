/*
 * Playback is worked out from the clock, not reported back by the mixer: Play notes a start time
 * and raises a count, and isPlaying and time compare that start with the unscaled clock. A clip
 * that runs out leaves playing_ set; isPlaying turns false by itself.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/base/LiveList.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(AudioSource)

void AudioSource::DeclareSchema(SchemaBuilder<AudioSource>& s) {
  s.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .op("Play", &AudioSource::Play)
      .op("PlayDelayed", &AudioSource::PlayDelayedOp)
      .op("Stop", &AudioSource::Stop);
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delay) {
  playing_ = true;
  startAt_ = Time::unscaledTimeAsDouble + std::max(delay, 0.0f);
  // The mixer keys voices by source and count, so playing again mid-sound starts over from the
  // first sample.
  ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip || !isLive()) return false;
  if (loop) return true;
  // The floor avoids dividing by zero at pitch 0. A 2 s clip at pitch 2 ends 1 s after startAt_.
  double speed = std::max(std::fabs(pitch), 1e-3f);
  return Time::unscaledTimeAsDouble < startAt_ + clip->length() / speed;
}

float AudioSource::time() const {
  if (!isPlaying() || Time::unscaledTimeAsDouble < startAt_) return 0;
  double t = (Time::unscaledTimeAsDouble - startAt_) * std::fabs(pitch);
  // The length check keeps fmod from a zero divisor, which would give NaN.
  return static_cast<float>(loop && clip->length() > 0 ? std::fmod(t, clip->length()) : t);
}

void AudioSource::OnEnable() {
  LiveList<AudioSource>::add(this);
  if (playOnAwake && clip) Play();
}

// Deactivation silences the source, as it would stop a real speaker.
void AudioSource::OnDisable() {
  LiveList<AudioSource>::remove(this);
  playing_ = false;
}

AudioSource::~AudioSource() { LiveList<AudioSource>::remove(this); }

}  // namespace ca
