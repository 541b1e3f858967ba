#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Material.h"

namespace ca {

enum class ParticleShape { Cone, Sphere, Box };

// Simple billboard particles (smoke, rain, sparks), simulated in world space in
// game time. Stop ends the emission; the particles already out live on.
class ParticleSystem : public Behaviour {
  CA_COMPONENT(ParticleSystem)
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  bool playOnAwake = true;
  bool loop = true;
  float duration = 5.0f;      // seconds of one emission cycle
  float emissionRate = 10.0f;  // particles per second
  int burst = 0;               // particles at the start of each cycle
  int maxParticles = 1000;
  float startLifetime = 2.0f;  // seconds
  float startSpeed = 5.0f;     // metres per second, along the shape's direction
  float startSize = 1.0f;      // metres
  float endSize = 1.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0.0f;  // × 9.81 m/s² downwards
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25.0f;  // degrees around the object's forward
  Vector3 boxSize{1, 1, 1};  // Box: emitted inside, moving along forward
  float radius = 0.5f;       // Sphere: emitted on it, moving outwards
  // Rain and sparks: a particle is drawn this many seconds of its motion long (0: a round billboard).
  float stretch = 0.0f;
  // The most of the view's height one particle covers, however near the camera it comes.
  float maxParticleSize = 0.5f;
  Asset<Material> material;  // none: the built-in "Particle"

  void Play();
  void Stop();   // stops emitting
  void Clear();  // removes the particles out now
  void Emit(int count);
  bool isPlaying() const { return playing_ || !particles_.empty(); }
  bool isEmitting() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age.
  float sizeOf(const Particle& p) const;
  Color colorOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  ~ParticleSystem() override;

  // Advances the simulation by `dt` seconds (Update does this with the frame's delta time).
  void Simulate(float dt);

 private:
  float random01();
  void spawn();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  uint32_t seed_ = 0x9e3779b9u;  // own generator, so effects never shift the game's random draws
};

}  // namespace ca

CA_ENUM_NAMES(ca::ParticleShape, "Cone", "Sphere", "Box")
