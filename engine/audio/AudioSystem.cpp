#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LiveList.h"
#include "engine/time/Time.h"

namespace ca {

std::vector<VoiceState> AudioSystem::CurrentVoices() {
  std::vector<VoiceState> out;
  float master = AudioListener::pause ? 0.0f : std::clamp(AudioListener::volume, 0.0f, 1.0f);
  for (AudioSource* s : LiveList<AudioSource>::items()) {
    if (!s->isPlaying()) continue;
    VoiceState v;
    ObjectId id = s->id();
    v.source = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    v.playCount = s->playCount();
    v.clip = s->clip.shared();
    v.gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * master;
    v.pitch = std::clamp(s->pitch, 0.05f, 4.0f);
    v.loop = s->loop;
    v.delay = std::max(0.0, s->startsAt() - Time::unscaledTimeAsDouble);
    out.push_back(std::move(v));
  }
  return out;
}

void AudioSystem::render() { device_.submit(CurrentVoices()); }

}  // namespace ca
