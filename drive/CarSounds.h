#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class AudioSource;
class CarController;

// The sounds of a car, on its root next to the CarController: an engine hum
// whose pitch follows the revs of a simple gearbox and whose volume rises
// with the throttle, a tyre squeal as loud as the wheels on the ground slip,
// and a crash on each hard impact. Its three sources sit on child objects
// ("EngineSound", "SkidSound", "ImpactSound") and are placed in the world, so
// other cars are heard by their distance.
class CarSounds final : public Behaviour {
  CA_COMPONENT(CarSounds)
 public:
  Asset<AudioClip> engineClip, skidClip, impactClip;
  // The gearbox: `gears` equal speed bands up to the car's top speed; the
  // revs run from 0 at rest to 1 at the top of a band and fall when the next
  // gear goes in.
  int gears = 5;
  float idlePitch = 0.6f;  // hum pitch at no revs
  float maxPitch = 1.8f;   // at full revs
  float idleVolume = 0.3f;      // hum volume off the throttle
  float throttleVolume = 0.8f;  // at full throttle
  float skidVolume = 0.8f;    // at full slide
  float skidStartSlip = 0.3f;  // wheel slip where the squeal starts
  float skidFullSlip = 1.0f;   // and where it is full
  float skidMinSpeed = 5;      // km/h: slower tyres scrub without a squeal (full from twice this)
  float impactVolume = 1.0f;
  float impactFullSpeed = 20;  // m/s of speed change heard at the full impact volume
  float minDistance = 10;      // metres: the sources' roll-off
  float maxDistance = 200;

  int gear() const { return gear_; }
  float revs() const { return revs_; }  // 0..1
  AudioSource* engineSource() const { return engine_.get(); }
  AudioSource* skidSource() const { return skid_.get(); }
  AudioSource* impactSource() const { return impact_.get(); }

  void Start() override;
  void Update() override;

 private:
  AudioSource* makeSource(const char* name, const Asset<AudioClip>& clip, bool loop);
  void updateEngine(CarController& car, float dt);
  void updateSkid(CarController& car, float dt);
  void updateImpact(CarController& car);
  float roadSpeed(CarController& car) const;

  Ref<CarController> car_;
  Ref<AudioSource> engine_, skid_, impact_;
  int gear_ = 1;
  float revs_ = 0;
  int impactsHeard_ = 0;
};

}  // namespace ca
