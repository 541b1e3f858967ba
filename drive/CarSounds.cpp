#include "drive/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "drive/CarController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(CarSounds)

void CarSounds::DeclareSchema(SchemaBuilder<CarSounds>& s) {
  s.field("engineClip", &CarSounds::engineClip)
      .field("skidClip", &CarSounds::skidClip)
      .field("impactClip", &CarSounds::impactClip)
      .field("gears", &CarSounds::gears)
      .field("idlePitch", &CarSounds::idlePitch)
      .field("maxPitch", &CarSounds::maxPitch)
      .field("idleVolume", &CarSounds::idleVolume)
      .field("throttleVolume", &CarSounds::throttleVolume)
      .field("skidVolume", &CarSounds::skidVolume)
      .field("skidStartSlip", &CarSounds::skidStartSlip)
      .field("skidFullSlip", &CarSounds::skidFullSlip)
      .field("skidMinSpeed", &CarSounds::skidMinSpeed)
      .field("impactVolume", &CarSounds::impactVolume)
      .field("impactFullSpeed", &CarSounds::impactFullSpeed)
      .field("minDistance", &CarSounds::minDistance)
      .field("maxDistance", &CarSounds::maxDistance);
}

namespace {

constexpr float kLoadRevs = 0.15f;   // share of the revs the throttle adds on top of the road speed
constexpr float kRevRate = 8;        // per second: revs close on their target within about 1/8 s
constexpr float kDownshiftAt = 0.8f;  // of the lower gear's top speed, so gears do not hunt
constexpr float kFadeRate = 6;       // volume per second a loop fades by

// Moves a loop's volume towards `target`, starting it when it becomes audible
// and stopping it once it has faded out, so a silent loop costs the mixer nothing.
void Fade(AudioSource& s, float target, float dt) {
  s.volume = Mathf::MoveTowards(s.volume, target, kFadeRate * dt);
  if (s.volume > 0 && !s.isPlaying()) s.Play();
  if (s.volume <= 0 && s.isPlaying()) s.Stop();
}

}  // namespace

AudioSource* CarSounds::makeSource(const char* name, const Asset<AudioClip>& clip, bool loop) {
  // A copy of a car that has woken already brings its sources along.
  Transform* child = transform().Find(name);
  GameObject* go = child ? &child->gameObject() : nullptr;
  if (!go) {
    go = GameObject::Create(name);
    go->transform().SetParent(&transform(), false);
  }
  auto* s = go->GetComponent<AudioSource>();
  if (!s) s = go->AddComponent<AudioSource>();
  s->clip = clip;
  s->loop = loop;
  s->playOnAwake = false;
  s->volume = loop ? 0.0f : impactVolume;
  s->spatialBlend = 1;
  s->minDistance = minDistance;
  s->maxDistance = maxDistance;
  return s;
}

// In Start, so settings made after the component was added are taken.
void CarSounds::Start() {
  car_ = GetComponent<CarController>();
  if (!car_) {
    Log::Error("CarSounds on \"" + gameObject().name + "\" needs a CarController on its object; the car stays silent");
    return;
  }
  if (!engineClip || !skidClip || !impactClip)
    Log::Warning("CarSounds on \"" + gameObject().name + "\" lacks a clip; that sound stays silent");
  engine_ = makeSource("EngineSound", engineClip, true);
  skid_ = makeSource("SkidSound", skidClip, true);
  impact_ = makeSource("ImpactSound", impactClip, false);
  impactsHeard_ = car_->hardImpacts;
}

void CarSounds::Update() {
  CarController* car = car_.get();
  // Nothing of this is heard without a device that hears (a headless run), and
  // nothing else reads it.
  if (!car || !AudioSystem::AnyHeard()) return;
  float dt = Time::deltaTime;
  updateEngine(*car, dt);
  updateSkid(*car, dt);
  updateImpact(*car);
}

// The speed the engine turns at: the car's, or a spinning wheel's when it is faster.
float CarSounds::roadSpeed(CarController& car) const {
  float kmh = std::fabs(car.forwardSpeed());
  for (WheelCollider* w : car.wheels()) kmh = std::max(kmh, std::fabs(w->rpm()) * 2 * Mathf::PI * w->radius / 60 * 3.6f);
  return kmh;
}

void CarSounds::updateEngine(CarController& car, float dt) {
  AudioSource* s = engine_.get();
  if (!s) return;
  float kmh = roadSpeed(car);
  int count = std::max(gears, 1);
  float band = std::max(car.maxSpeed, 1.0f) / static_cast<float>(count);
  if (kmh > gear_ * band && gear_ < count)
    ++gear_;
  else if (gear_ > 1 && kmh < (gear_ - 1) * band * kDownshiftAt)
    --gear_;
  gear_ = std::clamp(gear_, 1, count);
  float throttle = Mathf::Clamp01(car.throttleInput);
  float target = Mathf::Clamp01(kmh / (gear_ * band) * (1 - kLoadRevs) + kLoadRevs * throttle);
  revs_ += (target - revs_) * Mathf::Clamp01(kRevRate * dt);
  s->pitch = Mathf::Lerp(idlePitch, maxPitch, revs_);
  bool running = car.engineRunning && !car.isBroken();
  Fade(*s, running ? Mathf::Lerp(idleVolume, throttleVolume, throttle) : 0.0f, dt);
}

void CarSounds::updateSkid(CarController& car, float dt) {
  AudioSource* s = skid_.get();
  if (!s) return;
  float slip = 0;
  for (WheelCollider* w : car.wheels()) {
    WheelHit hit;
    if (w->GetGroundHit(hit)) slip = std::max({slip, hit.forwardSlip, hit.sidewaysSlip});
  }
  float share = Mathf::Clamp01((slip - skidStartSlip) / std::max(skidFullSlip - skidStartSlip, 0.01f));
  // A spin-up at the start slips hard for a moment without sliding far.
  share *= Mathf::Clamp01((car.speed - skidMinSpeed) / std::max(skidMinSpeed, 0.1f));
  Fade(*s, skidVolume * share, dt);
}

void CarSounds::updateImpact(CarController& car) {
  AudioSource* s = impact_.get();
  if (!s || car.hardImpacts == impactsHeard_) return;
  impactsHeard_ = car.hardImpacts;
  s->volume = impactVolume * Mathf::Clamp01(car.lastHardImpact / std::max(impactFullSpeed, 0.1f));
  s->Play();
}

}  // namespace ca
