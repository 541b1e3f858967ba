// The generated race scene heard from its chase camera through a device that
// hears: every car that drives carries its sounds, the player's close by,
// opponents by distance.
#include <gtest/gtest.h>

#include "core/MConstants.h"
#include "drive/CarController.h"
#include "drive/CarSounds.h"
#include "drive/VehicleSettings.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/Ears.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using namespace ca;

float GainOf(const Ears& ears, const AudioSource& s) {
  const VoiceState* v = ears.voiceOf(s);
  return v ? v->gain : -1;  // -1: not heard
}

TEST(CarSoundsInRace, EveryCarIsHeardFromTheChaseCamera) {
  MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
  MConstants::CurrentLevelNumber = 6;  // a level with opponents
  MConstants::isPlayerWin = MConstants::isGameOver = MConstants::isGameStarted = false;
  VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Racing);
  Random::InitState(1);
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  Ears ears{engine};  // a window's sound device
  engine.scenes().loadNow("Crash_Arena_Env");
  std::vector<CarController*> opponents;
  for (float t = 0; t < 40 && opponents.empty(); t += 0.5f) {
    engine.runFor(0.5f);
    for (CarController* c : GameObject::FindObjectsOfType<CarController>())
      if (c->AIController) opponents.push_back(c);
  }
  ASSERT_FALSE(opponents.empty()) << "the opponents were switched on";
  engine.runFor(20);  // they drive off; the player's car waits on the start line

  ASSERT_NE(AudioListener::current(), nullptr);
  EXPECT_EQ(AudioListener::current()->gameObject().name, "ChaseCamera");
  auto* player = VehicleSpawner::instance->player->GetComponent<CarSounds>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->engineSource(), nullptr);
  EXPECT_GT(GainOf(ears, *player->engineSource()), 0.5f * player->engineSource()->volume) << "the player's car is close";
  int far = 0;
  for (CarController* c : opponents) {
    auto* sounds = c->GetComponent<CarSounds>();
    ASSERT_NE(sounds, nullptr) << c->gameObject().name;
    ASSERT_NE(sounds->engineSource(), nullptr);
    float distance = Vector3::Distance(c->transform().position(), AudioListener::current()->transform().position());
    float gain = GainOf(ears, *sounds->engineSource());
    EXPECT_GT(gain, 0) << c->gameObject().name << " idles or drives";
    if (distance > 4 * sounds->minDistance) {
      ++far;
      EXPECT_LT(gain, 0.3f * sounds->engineSource()->volume) << distance << " m off";
    }
  }
  EXPECT_GT(far, 0) << "an opponent has driven away from the camera";
}

}  // namespace
