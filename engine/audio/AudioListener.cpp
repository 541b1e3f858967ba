#include "engine/audio/AudioListener.h"

namespace ca {

CA_REGISTER_COMPONENT(AudioListener)

void AudioListener::DeclareSchema(SchemaBuilder<AudioListener>&) {}

}  // namespace ca
