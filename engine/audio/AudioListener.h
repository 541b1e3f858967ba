#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The ears of the scene. `volume` (0..1) scales every sound of the game; it is
// global and survives scene loads, like the sound setting that writes it.
class AudioListener : public Behaviour {
  CA_COMPONENT(AudioListener)
 public:
  static inline float volume = 1.0f;
  static inline bool pause = false;
};

}  // namespace ca
