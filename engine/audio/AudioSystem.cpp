#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/LiveList.h"
#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace ca {

namespace {

// The share of maxDistance over which a placed sound fades out, so it does
// not stop with a step at maxDistance.
constexpr float kFadeShare = 0.1f;

// Inverse-distance roll-off: full volume inside minDistance, minDistance /
// distance beyond it (half as loud at twice the distance), faded linearly to
// silence over the last tenth of the way to maxDistance.
float Rolloff(float distance, float minDistance, float maxDistance) {
  float near = std::max(minDistance, 0.01f);
  float far = std::max(maxDistance, near);
  if (distance >= far) return 0;
  float gain = std::min(1.0f, near / std::max(distance, 1e-6f));
  float fadeFrom = std::max(near, far * (1 - kFadeShare));
  if (distance > fadeFrom) gain *= (far - distance) / (far - fadeFrom);
  return gain;
}

struct Placement {
  float gain = 1;  // multiplies the flat volume
  float pan = 0;
};

// Where a source sits for the listener's ears, blended with the flat sound by
// its spatialBlend.
Placement Place(const AudioSource& s, const Transform* ears) {
  float blend = Mathf::Clamp01(s.spatialBlend);
  if (!ears) return {};  // nobody to place it for: flat
  Vector3 offset = s.transform().position() - ears->position();
  float distance = offset.magnitude();
  float pan = distance > 1e-4f ? std::clamp(Vector3::Dot(offset / distance, ears->right()), -1.0f, 1.0f) : 0.0f;
  float gain = Rolloff(distance, s.minDistance, s.maxDistance);
  return {Mathf::Lerp(1.0f, gain, blend), pan * blend};
}

}  // namespace

std::vector<VoiceState> AudioSystem::CurrentVoices() {
  std::vector<VoiceState> out;
  float master = AudioListener::pause ? 0.0f : std::clamp(AudioListener::volume, 0.0f, 1.0f);
  AudioListener* listener = AudioListener::current();
  const Transform* ears = listener ? &listener->transform() : nullptr;
  for (AudioSource* s : LiveList<AudioSource>::items()) {
    if (!s->isPlaying()) continue;
    VoiceState v;
    ObjectId id = s->id();
    v.source = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    v.playCount = s->playCount();
    v.clip = s->clip.shared();
    v.gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * master;
    if (s->spatialBlend > 0) {
      Placement p = Place(*s, ears);
      v.gain *= p.gain;
      v.pan = p.pan;
    }
    v.pitch = std::clamp(s->pitch, 0.05f, 4.0f);
    v.loop = s->loop;
    v.delay = std::max(0.0, s->startsAt() - Time::unscaledTimeAsDouble);
    out.push_back(std::move(v));
  }
  return out;
}

void AudioSystem::render() {
  if (hears_) device_.submit(CurrentVoices());
}

}  // namespace ca
