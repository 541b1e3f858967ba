// Placed sounds: how loud and to which side a source is heard from the
// listener, and flat sounds left exactly as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"

namespace {

using namespace ca;

// Places one looping source and usually a listener in a bare Engine, then reads the gain and pan
// AudioSystem::CurrentVoices computes, with no device involved. Source and Ears build the objects
// and OnlyVoice fetches the single result, worked out anew at each call, so a test can move or
// switch something and ask again without running a frame. Volume and pause of the listener are
// static and are put back by the test that changes them.
AudioSource* Source(Vector3 at, float spatialBlend, float volume = 0.8f) {
  auto* go = GameObject::Create("Source");
  go->transform().setLocalPosition(at);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = AssetLoader<AudioClip>::Load("EngineHum");
  s->loop = true;
  s->volume = volume;
  s->spatialBlend = spatialBlend;
  s->Play();
  return s;
}

AudioListener* Ears(Vector3 at, float yaw = 0) {
  auto* go = GameObject::Create("Ears");
  go->transform().setLocalPosition(at);
  go->transform().setLocalRotation(Quaternion::Euler(0, yaw, 0));
  return go->AddComponent<AudioListener>();
}

VoiceState OnlyVoice() {
  auto voices = AudioSystem::CurrentVoices();
  EXPECT_EQ(voices.size(), 1u);
  // The size check above does not stop the test, so an empty list yields a default voice instead
  // of an invalid index.
  return voices.empty() ? VoiceState{} : voices[0];
}

struct Case {
  const char* what;
  Vector3 at;  // the source; the listener is at the origin, facing +z (right is +x)
  float spatialBlend;
  float gain;  // share of the source's own volume
  float pan;
};

TEST(PositionalSound, GainFallsWithDistanceAndPanFollowsTheSide) {
  // The fade spans 180 to 200 m. At 190 m half of it is left, so the gain is 5 / 190 * 0.5, about
  // 0.013.
  const float fade = (200.0f - 190.0f) / 20.0f;  // the last tenth fades out linearly
  // Up to 5 m the gain is full, beyond that it is 5 / distance: 0.5 at 10 m, 0.25 at 20 m. Pan is
  // the sideways share of the direction, 7.07 / 10 on the diagonal. A blend of 0.5 lies halfway
  // between flat and placed: gain (1 + 0.5) / 2 = 0.75, pan 0.5.
  const Case cases[] = {
      {"at the listener", {0, 0, 0}, 1, 1, 0},
      {"at min distance", {0, 0, 5}, 1, 1, 0},
      {"twice min distance", {0, 0, 10}, 1, 0.5f, 0},
      {"behind, four times min", {0, 0, -20}, 1, 0.25f, 0},
      {"in the last tenth", {0, 0, 190}, 1, 5.0f / 190 * fade, 0},
      {"at max distance", {0, 0, 200}, 1, 0, 0},
      {"past max distance", {0, 0, 250}, 1, 0, 0},
      {"to the right", {10, 0, 0}, 1, 0.5f, 1},
      {"to the left", {-10, 0, 0}, 1, 0.5f, -1},
      {"ahead and to the right", {7.0710678f, 0, 7.0710678f}, 1, 0.5f, 0.70710678f},
      {"above", {0, 10, 0}, 1, 0.5f, 0},
      {"half placed, to the right", {10, 0, 0}, 0.5f, 0.75f, 0.5f},
      {"flat, far to the left", {-150, 0, 0}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so OnlyVoice finds just this case's source.
    Engine engine;
    Ears({0, 0, 0});
    Source(c.at, c.spatialBlend);
    VoiceState v = OnlyVoice();
    EXPECT_NEAR(v.gain, 0.8f * c.gain, 1e-5f) << c.what;
    EXPECT_NEAR(v.pan, c.pan, 1e-5f) << c.what;
  }
}

TEST(PositionalSound, TheListenerIsTheFirstLiveOneAndItsFacingSetsTheSides) {
  Engine engine;
  AudioSource* s = Source({10, 0, 0}, 1);
  EXPECT_FLOAT_EQ(OnlyVoice().gain, 0.8f) << "nobody listening: played flat";
  EXPECT_EQ(OnlyVoice().pan, 0);
  AudioListener* off = Ears({0, 0, 10});
  // Created first but disabled, so it must be passed over for the second listener.
  off->setEnabled(false);
  AudioListener* turned = Ears({0, 0, 0}, 90);  // faces +x: its right is -z
  EXPECT_NEAR(OnlyVoice().gain, 0.4f, 1e-5f);
  EXPECT_NEAR(OnlyVoice().pan, 0, 1e-5f) << "straight ahead of the turned listener";
  // Moves the source to the turned listener's right, still 10 m away.
  s->transform().setLocalPosition({0, 0, -10});
  EXPECT_NEAR(OnlyVoice().pan, 1, 1e-5f);
  GameObject::Destroy(&turned->gameObject());
  // A frame runs after Destroy, before the other listener is enabled, so that the destroyed one is
  // out of the way.
  engine.runFrame(0.02f);
  off->setEnabled(true);
  EXPECT_NEAR(OnlyVoice().gain, 0.8f * 0.25f, 1e-5f) << "20 m from the other listener";
}

TEST(PositionalSound, FlatSourcesKeepTheirExactGainAndNoPan) {
  Engine engine;
  Ears({3, 1, -7}, 40);
  AudioListener::volume = 0.7f;
  AudioSource* s = Source({-60, 2, 31}, 0, 0.3f);
  // Compared exactly, not nearly: distance and facing must not touch a flat source even by
  // rounding.
  EXPECT_EQ(OnlyVoice().gain, 0.3f * 0.7f);
  EXPECT_EQ(OnlyVoice().pan, 0.0f);
  s->spatialBlend = 1;
  AudioListener::pause = true;  // the pause silences placed sounds as well
  EXPECT_EQ(OnlyVoice().gain, 0.0f);
  AudioListener::pause = false;
  AudioListener::volume = 1;
}

}  // namespace
