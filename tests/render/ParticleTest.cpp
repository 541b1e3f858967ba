// Particle effects start and stop emitting; what is out lives its life.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

TEST(Particles, EmitWhilePlayingAndFadeOutAfterStop) {
  Engine engine;
  // Added to a live object, it starts at once (it plays on awake); set it up and start again.
  auto* smoke = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(smoke->isEmitting());
  // No engine time has passed since the start, so nothing is out yet and the count after Play is
  // the burst alone.
  smoke->Stop();
  smoke->emissionRate = 50;
  smoke->startLifetime = 1;
  smoke->burst = 5;
  smoke->Play();
  EXPECT_EQ(smoke->particleCount(), 5);
  // Half a second at 50 a second adds 25 to the burst of 5, and none has reached its lifetime of 1
  // yet. The tolerance covers the frame steps.
  engine.runFor(0.5f);
  EXPECT_NEAR(smoke->particleCount(), 5 + 25, 3);
  // At 1.5 seconds the burst has died, along with whatever was emitted in the first half second.
  engine.runFor(1.0f);
  EXPECT_NEAR(smoke->particleCount(), 50, 3);  // a steady state of rate × lifetime
  smoke->Stop();
  EXPECT_FALSE(smoke->isEmitting());
  // A stopped system still counts as playing until its last particle is gone.
  EXPECT_TRUE(smoke->isPlaying());
  // Slightly longer than the lifetime, so even a particle emitted just before Stop has expired.
  engine.runFor(1.1f);
  EXPECT_EQ(smoke->particleCount(), 0);
  EXPECT_FALSE(smoke->isPlaying());
  smoke->Play();
  engine.runFor(0.2f);
  // More than the burst of 5 shows that the steady emission has resumed too.
  EXPECT_GT(smoke->particleCount(), 5);
}

TEST(Particles, MotionFollowsShapeSpeedAndGravity) {
  Engine engine;
  GameObject* o = GameObject::Create("Sparks");
  o->transform().setEulerAngles({-90, 0, 0});  // forward points up
  auto* sparks = o->AddComponent<ParticleSystem>();
  sparks->playOnAwake = false;
  // With no spread the whole start speed goes along forward, so the vertical velocity can be
  // worked out exactly: 10 - 4.905 = 5.095 after half a second.
  sparks->coneAngle = 0;
  sparks->startSpeed = 10;
  sparks->gravityModifier = 1;
  sparks->Emit(1);
  ASSERT_EQ(sparks->particleCount(), 1);
  sparks->Simulate(0.5f);
  const auto& p = sparks->particles()[0];
  EXPECT_NEAR(p.velocity.y, 10 - 9.81f * 0.5f, 1e-3);
  EXPECT_GT(p.position.y, 0);
  // Far more than fit: the total, with the particle already out, stops at maxParticles.
  sparks->Emit(5000);
  EXPECT_EQ(sparks->particleCount(), sparks->maxParticles);
  // Deactivating the object drops its particles at once, while Stop lets them live out.
  o->SetActive(false);
  EXPECT_EQ(sparks->particleCount(), 0);
}

TEST(Particles, OneShotStopsAfterItsDuration) {
  Engine engine;
  auto* rain = GameObject::Create("Rain")->AddComponent<ParticleSystem>();
  rain->loop = false;
  rain->duration = 0.5f;
  engine.runFor(0.6f);
  EXPECT_FALSE(rain->isEmitting());
  // The count holds only if nothing is added and nothing expires. The oldest particles are about
  // 0.8 seconds old at the second reading, so the default lifetime must be longer than that.
  int n = rain->particleCount();
  engine.runFor(0.2f);
  EXPECT_EQ(rain->particleCount(), n);
}

TEST(Particles, TheSmokeRainAndSparksPrefabsEmit) {
  TempContent content;
  content.scene("S", R"({"objects": [{"prefab": "Smoke"}, {"prefab": "Rain"}, {"prefab": "Sparks"}]})");
  // The real prefab files are tested, copied in before the scene that names them is loaded.
  for (const char* name : {"Smoke", "Rain", "Sparks"})
    std::filesystem::copy(std::filesystem::path(CA_CONTENT_DIR) / "prefabs" / (std::string(name) + ".json"),
                          content.dir() / "prefabs" / (std::string(name) + ".json"));
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  engine.runFor(0.25f);
  auto* rain = GameObject::Find("Rain")->GetComponent<ParticleSystem>();
  EXPECT_GT(GameObject::Find("Smoke")->GetComponent<ParticleSystem>()->particleCount(), 0);
  EXPECT_GT(rain->particleCount(), 50);
  EXPECT_LT(rain->particles()[0].velocity.y, -10);  // falling
  auto* sparks = GameObject::Find("Sparks")->GetComponent<ParticleSystem>();
  // The whole burst is still alive after a quarter of a second.
  EXPECT_EQ(sparks->particleCount(), 40);
  engine.runFor(0.5f);
  EXPECT_FALSE(sparks->isPlaying());  // a one-shot burst, gone
}

}  // namespace
