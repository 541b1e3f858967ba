/*
 * Keeps enabled listeners in a live list and picks the front one as the ears; the destructor
 * repeats OnDisable's removal, so the list holds no pointer to a destroyed listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/base/LiveList.h"

namespace ca {

CA_REGISTER_COMPONENT(AudioListener)

void AudioListener::DeclareSchema(SchemaBuilder<AudioListener>&) {}

AudioListener* AudioListener::current() {
  const auto& live = LiveList<AudioListener>::items();
  return live.empty() ? nullptr : live.front();
}

void AudioListener::OnEnable() { LiveList<AudioListener>::add(this); }

void AudioListener::OnDisable() { LiveList<AudioListener>::remove(this); }

AudioListener::~AudioListener() { LiveList<AudioListener>::remove(this); }

}  // namespace ca
