#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The ears of the scene: placed sounds are heard from the first live, enabled
// listener's position and facing (usually the camera's). `volume` (0..1)
// scales every sound of the game; it is global and survives scene loads,
// like the sound setting that writes it.
class AudioListener : public Behaviour {
  CA_COMPONENT(AudioListener)
 public:
  static inline float volume = 1.0f;
  static inline bool pause = false;

  // The listener sounds are heard from, or null when none is live.
  static AudioListener* current();

  void OnEnable() override;
  void OnDisable() override;
  ~AudioListener() override;
};

}  // namespace ca
