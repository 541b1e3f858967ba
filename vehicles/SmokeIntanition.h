#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"

namespace ca {

// A car's start effect: each time it is switched on every wheel smokes for
// 1.2 seconds and a skid sound starts at full volume and fades out over
// about a second.
class SmokeIntanition final : public Behaviour {
  CA_COMPONENT(SmokeIntanition)
 public:
  static constexpr float SoundDelay = 0.2f;   // seconds before the skid sound
  static constexpr float SmokeTime = 1.2f;    // seconds the wheels smoke

  std::vector<Ref<WheelCollider>> allWheelColliders;
  Ref<GameObject> wheelSmoke;       // template of the smoke effect
  Ref<AudioSource> audioSkidMarks;  // the skid sound

  const std::vector<Ref<ParticleSystem>>& wheelParticles() const { return wheelParticles_; }

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void PlaySkidSound();
  void DisableSmoke();
  void disaleSkidSound();

 private:
  std::vector<Ref<ParticleSystem>> wheelParticles_;  // element i smokes at wheel i
};

}  // namespace ca
