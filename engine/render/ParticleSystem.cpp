/*
 * Emits particles from a cone, sphere or box and moves them under gravity until their lifetime
 * runs out. Each frame Update hands the game's delta time to Simulate, which ages and moves the
 * particles already out, drops the expired ones and then emits new ones through Emit and spawn.
 * Play, Stop and the end of a cycle only switch emission on or off, so particles outlive it;
 * disabling the component clears them as well.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/LiveList.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::DeclareSchema(SchemaBuilder<ParticleSystem>& s) {
  s.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burst", &ParticleSystem::burst)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("shape", &ParticleSystem::shape)
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("boxSize", &ParticleSystem::boxSize)
      .field("radius", &ParticleSystem::radius)
      .field("stretch", &ParticleSystem::stretch)
      .field("maxParticleSize", &ParticleSystem::maxParticleSize)
      .field("material", &ParticleSystem::material)
      .op("Play", &ParticleSystem::Play)
      .op("Stop", &ParticleSystem::Stop)
      .op("Clear", &ParticleSystem::Clear)
      .op("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
  // Each system gets its own sequence, the same on every run.
  seed_ ^= static_cast<uint32_t>(gameObject().name.size() * 2654435761u) + id().index;
  if (!material) material = AssetLoader<Material>::Load("Particle");
}

void ParticleSystem::OnEnable() {
  LiveList<ParticleSystem>::add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  LiveList<ParticleSystem>::remove(this);
  playing_ = false;
  particles_.clear();
}

ParticleSystem::~ParticleSystem() { LiveList<ParticleSystem>::remove(this); }

// Does nothing while already emitting, so a repeated call neither restarts the cycle nor adds
// another burst.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// Requests beyond maxParticles are dropped, not queued; a count of zero or less emits nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
}

float ParticleSystem::random01() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // Keeps the upper 24 bits, which a float holds exactly, so the result runs from 0 to just under
  // 1 and never rounds up to 1.
  return (seed_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::spawn() {
  const Transform& t = transform();
  Particle p;
  // The floor keeps the divisions by lifetime in sizeOf and colorOf away from zero.
  p.lifetime = std::max(startLifetime, 0.01f);
  Vector3 local;
  Vector3 dir;
  switch (shape) {
    case ParticleShape::Cone: {
      // The square root spreads directions evenly over the cone's cross-section instead of
      // crowding its axis. At 25 degrees a draw of 0.25 gives 0.466 × 0.5 = 0.233, about 13
      // degrees off forward.
      float spread = std::tan(coneAngle * Mathf::Deg2Rad) * std::sqrt(random01());
      float a = random01() * 2 * Mathf::PI;
      dir = Vector3{std::cos(a) * spread, std::sin(a) * spread, 1}.normalized();
      break;
    }
    case ParticleShape::Sphere: {
      // A height drawn evenly from -1 to 1 covers the sphere evenly by area, with no crowding at
      // the poles.
      float z = random01() * 2 - 1, a = random01() * 2 * Mathf::PI, r = std::sqrt(1 - z * z);
      dir = {r * std::cos(a), r * std::sin(a), z};
      local = dir * radius;
      break;
    }
    case ParticleShape::Box:
      local = Vector3::Scale({random01() - 0.5f, random01() - 0.5f, random01() - 0.5f}, boxSize);
      dir = Vector3::forward();
      break;
  }
  p.position = t.TransformPoint(local);
  p.velocity = t.TransformDirection(dir) * startSpeed;
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vector3 gravity{0, -9.81f * gravityModifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before the emission below, so their places under maxParticles are free
  // again in the same step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  // Carries the fraction of a particle over between steps: at 10 per second and steps of 0.016 s
  // the debt grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
  emitDebt_ += emissionRate * dt;
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
  cycleTime_ += dt;
  if (cycleTime_ >= duration) {
    if (loop) {
      // Keeps the overshoot so cycles don't drift: 5.02 s into a 5 s cycle goes on at 0.02. The
      // lower bound keeps fmod from dividing by zero.
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.01f));
      Emit(burst);
    } else {
      playing_ = false;
    }
  }
}

float ParticleSystem::sizeOf(const Particle& p) const { return Mathf::Lerp(startSize, endSize, p.age / p.lifetime); }

Color ParticleSystem::colorOf(const Particle& p) const {
  float f = Mathf::Clamp01(p.age / p.lifetime);
  return {Mathf::Lerp(startColor.r, endColor.r, f), Mathf::Lerp(startColor.g, endColor.g, f),
          Mathf::Lerp(startColor.b, endColor.b, f), Mathf::Lerp(startColor.a, endColor.a, f)};
}

}  // namespace ca
