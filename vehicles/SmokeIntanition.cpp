/*
 * Gives each wheel its own copy of a smoke template and times a short burst of smoke and skid
 * sound. Awake fills wheelParticles_, the list that OnEnable starts and DisableSmoke stops.
 * OnEnable also schedules the sound and the end of the smoke by name, while FixedUpdate keeps
 * lowering the volume that OnEnable set to 1.
 */
#include "vehicles/SmokeIntanition.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(SmokeIntanition)

void SmokeIntanition::DeclareSchema(SchemaBuilder<SmokeIntanition>& s) {
  s.field("allWheelColliders", &SmokeIntanition::allWheelColliders)
      .field("wheelSmoke", &SmokeIntanition::wheelSmoke)
      .field("audioSkidMarks", &SmokeIntanition::audioSkidMarks)
      .op("DisableSmoke", &SmokeIntanition::DisableSmoke)
      .op("PlaySkidSound", &SmokeIntanition::PlaySkidSound)
      .op("disaleSkidSound", &SmokeIntanition::disaleSkidSound);
}

void SmokeIntanition::Awake() {
  if (!wheelSmoke) {
    if (!allWheelColliders.empty())
      Log::Error("SmokeIntanition on \"" + gameObject().name + "\" has no smoke template; its wheels do not smoke");
    return;
  }
  for (const Ref<WheelCollider>& wheel : allWheelColliders) {
    if (!wheel) continue;
    // A null wheel gets no copy, so the list can be shorter than allWheelColliders.
    GameObject* copy = GameObject::Instantiate(*wheelSmoke, transform().position(), transform().rotation());
    auto* smoke = copy->GetComponentInChildren<ParticleSystem>(true);
    if (!smoke) {
      Log::Error("SmokeIntanition on \"" + gameObject().name + "\": the smoke template has no ParticleSystem");
      GameObject::Destroy(copy);
      return;
    }
    // The parent comes first, because the zero local position is measured from it and puts the
    // smoke at the wheel's centre.
    copy->transform().SetParent(&wheel->transform());
    copy->transform().setLocalPosition(Vector3::zero());
    // A template may stand switched off in the car; its copies are live effects.
    copy->SetActive(true);
    smoke->Stop();
    wheelParticles_.push_back(smoke);
  }
}

void SmokeIntanition::OnEnable() {
  for (const Ref<ParticleSystem>& smoke : wheelParticles_)
    if (smoke) smoke->Play();
  // The sound waits in game time: its object may wake only after this one.
  CancelInvoke("PlaySkidSound");
  Invoke("PlaySkidSound", SoundDelay);
  if (AudioSource* sound = audioSkidMarks.get()) sound->volume = 1;
  // A call left from an earlier enable would cut the new smoke short: switched on again after 0.5
  // seconds, it would stop 0.7 seconds later instead of 1.2.
  CancelInvoke("DisableSmoke");
  Invoke("DisableSmoke", SmokeTime);
}

void SmokeIntanition::FixedUpdate() {
  // Volume drops by one per second of game time and is held at 0; the source itself keeps playing.
  if (AudioSource* sound = audioSkidMarks.get()) sound->volume = std::max(0.0f, sound->volume - Time::deltaTime);
}

void SmokeIntanition::PlaySkidSound() {
  if (AudioSource* sound = audioSkidMarks.get()) sound->Play();
}

void SmokeIntanition::DisableSmoke() {
  for (const Ref<ParticleSystem>& smoke : wheelParticles_)
    if (smoke) smoke->Stop();
}

void SmokeIntanition::disaleSkidSound() {
  if (AudioSource* sound = audioSkidMarks.get()) sound->Stop();
}

}  // namespace ca
