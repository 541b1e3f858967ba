// Sound sources keep the same playback state with and without a device; the
// mixer plays what they report; our generated sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/Ears.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

// Checks sound at three levels: the generated clips, the playback state of AudioSource as the
// engine runs, and the samples SdlAudioDevice mixes. The source tests read
// AudioSystem::CurrentVoices or a listening device, while the Mixer fixture skips the engine and
// submits hand-made VoiceStates. Peak serves both ends, as a loudness check on clips and as a test
// for silence on mixed output. Time::timeScale and AudioListener::volume are static, so tests that
// change them set them back to 1.
float Peak(const std::vector<float>& s) {
  // Starting from 0 makes an empty or all-zero buffer give exactly 0, which the mixer tests
  // compare against.
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(Sounds, GeneratedSoundsAreAudibleAndInRange) {
  for (const char* name : {"EngineHum", "Skid", "PickChime", "Explosion", "Crash", "Click"}) {
    auto clip = Sounds::Generate(name);
    // Fatal, because the lines below dereference the clip. An unknown name gives a null one, as
    // "Violin" shows.
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.01f) << name;
    float peak = Peak(clip->samples);
    EXPECT_GT(peak, 0.1f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
  EXPECT_FALSE(Sounds::Generate("Violin"));
  // The loops join without a click: the last sample leads into the first.
  for (const char* name : {"EngineHum", "Skid"}) {
    auto clip = Sounds::Generate(name);
    EXPECT_LT(std::fabs(clip->samples.back() - clip->samples.front()), 0.1f) << name;
  }
}

TEST(AudioSources, PlaybackFollowsRealTimeNotTheTimeScale) {
  TempContent content;
  content.scene("S", R"({"objects": [{"name": "Chime", "components": [{"type": "AudioSource", "clip": "PickChime", "playOnAwake": false}]},
                                     {"name": "Hum", "components": [{"type": "AudioSource", "clip": "EngineHum", "loop": true}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  auto* chime = GameObject::Find("Chime")->GetComponent<AudioSource>();
  auto* hum = GameObject::Find("Hum")->GetComponent<AudioSource>();
  EXPECT_FALSE(chime->isPlaying());
  EXPECT_TRUE(hum->isPlaying());  // plays on awake
  // At this scale 0.5 s of real time is only 0.05 s of game time, so the position of 0.5 expected
  // below can only come from real time.
  Time::timeScale = 0.1f;
  chime->Play();
  engine.runFor(0.5f);
  EXPECT_TRUE(chime->isPlaying());
  EXPECT_NEAR(chime->time(), 0.5f, 0.02f);
  // 0.5 s and 0.3 s make 0.8 s, past the end of the chime; the looping hum goes on.
  engine.runFor(0.3f);  // the 0.7 s chime is over
  EXPECT_FALSE(chime->isPlaying());
  EXPECT_TRUE(hum->isPlaying());
  // A source counts as playing while it waits, with its time held at 0. After 1.2 s, 1.0 s has
  // gone on the delay and 0.2 s on the clip.
  chime->PlayDelayed(1.0f);
  EXPECT_TRUE(chime->isPlaying());
  EXPECT_EQ(chime->time(), 0);
  engine.runFor(1.2f);
  EXPECT_NEAR(chime->time(), 0.2f, 0.02f);
  chime->Stop();
  EXPECT_FALSE(chime->isPlaying());
  GameObject::Find("Hum")->SetActive(false);
  EXPECT_FALSE(hum->isPlaying());
  Time::timeScale = 1;
}

TEST(AudioSources, TheListenerVolumeScalesEveryVoice) {
  Engine engine;
  auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
  src->clip = AssetLoader<AudioClip>::Load("EngineHum");
  src->loop = true;
  src->volume = 0.5f;
  src->Play();
  AudioListener::volume = 1;
  // Fatal, since the lines below index the first voice.
  ASSERT_EQ(AudioSystem::CurrentVoices().size(), 1u);
  EXPECT_FLOAT_EQ(AudioSystem::CurrentVoices()[0].gain, 0.5f);
  // Volume 0 and mute bring the gain to 0 but keep the voice in the list; only Stop takes it out.
  AudioListener::volume = 0;  // the sound setting off
  EXPECT_FLOAT_EQ(AudioSystem::CurrentVoices()[0].gain, 0.0f);
  AudioListener::volume = 1;
  src->mute = true;
  EXPECT_FLOAT_EQ(AudioSystem::CurrentVoices()[0].gain, 0.0f);
  src->Stop();
  EXPECT_TRUE(AudioSystem::CurrentVoices().empty());
}

// A headless run's device hears nothing: it is handed no voices, and sound
// work may skip itself; a device that hears gets each frame's voices.
TEST(AudioSources, OnlyADeviceThatHearsIsHandedTheVoices) {
  Engine engine;
  auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
  src->clip = AssetLoader<AudioClip>::Load("EngineHum");
  src->loop = true;
  src->Play();
  EXPECT_FALSE(AudioSystem::AnyHeard()) << "no sound system at all";
  {
    // The device is declared before the system that refers to it, so it is destroyed after it.
    NullAudioDevice silence;
    AudioSystem headless{silence};
    engine.addSystem(&headless);
    engine.runFrame(0.02f);
    EXPECT_FALSE(AudioSystem::AnyHeard());
    Ears ears{engine};
    EXPECT_TRUE(AudioSystem::AnyHeard());
    engine.runFrame(0.02f);
    // Two frames have run, but the ears joined after the first and so count one.
    EXPECT_EQ(ears.frames(), 1);
    ASSERT_NE(ears.voiceOf(*src), nullptr);
    EXPECT_TRUE(ears.voiceOf(*src)->loop);
    // The engine was given a pointer to a local object, so it has to let go of it before the scope
    // ends.
    engine.removeSystem(&headless);
  }
  EXPECT_FALSE(AudioSystem::AnyHeard()) << "the hearing device went with its system";
}

// The SDL mixer on SDL's silent "dummy" output, held and fed by hand: a
// playing device's own thread would pull samples between the test's calls.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its driver when audio is initialised, so the variable has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = SdlAudioDevice::Open(/*playing=*/false);
    // A skip in SetUp also keeps the test body from running, so no test uses a null device.
    if (!device) GTEST_SKIP() << "SDL has no dummy audio output here";
    clip = std::make_shared<AudioClip>();
    // A constant level makes the output easy to read: each sample is 0.5 times the channel's gain,
    // and any change comes from the mixer.
    clip->samples.assign(100, 0.5f);
  }
  std::vector<float> mix(int frames) {
    // Samples are interleaved stereo: frame i has its left sample at 2 * i and its right one at 2
    // * i + 1.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    device->mix(out.data(), frames);
    return out;
  }
  VoiceState voice(uint32_t playCount = 1) {
    VoiceState v;
    // The source id is fixed, so repeated submits in a test concern the same source and only
    // playCount tells a new playback from the old.
    v.source = 7;
    v.playCount = playCount;
    v.clip = clip;
    return v;
  }
  std::unique_ptr<SdlAudioDevice> device;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(Mixer, VoicesStartAfterTheirDelayAndEndWithTheirClip) {
  VoiceState v = voice();
  // The delay is in seconds and comes to 10 frames. The 100 samples then fill frames 10 to 109, so
  // frame 5 is early, 50 sounds and 150 is past the end.
  v.delay = 10.0 / AudioClip::kSampleRate;
  device->submit({v});
  auto out = mix(200);
  EXPECT_EQ(out[2 * 5], 0.0f);          // still waiting
  EXPECT_NEAR(out[2 * 50], 0.5f, 1e-4);  // playing, both channels
  EXPECT_NEAR(out[2 * 50 + 1], 0.5f, 1e-4);
  EXPECT_EQ(out[2 * 150], 0.0f);  // the 100 samples are over
  // Resubmitting the same playback does not restart it; a new play count does.
  for (int frame = 0; frame < 3; ++frame) {
    device->submit({v});
    EXPECT_EQ(Peak(mix(50)), 0.0f);
  }
  // This voice has no delay, so it sounds from the first frame.
  device->submit({voice(2)});
  EXPECT_NEAR(mix(50)[0], 0.5f, 1e-4);
}

TEST_F(Mixer, LoopsWrapAndDroppedVoicesFallSilent) {
  VoiceState v = voice();
  v.loop = true;
  device->submit({v});
  auto out = mix(400);
  // Frame 350 lies in the fourth pass over the 100 samples.
  EXPECT_NEAR(out[2 * 350], 0.5f, 1e-4);
  // Each submit gives the full set of voices, so an empty one silences the loop.
  device->submit({});
  EXPECT_EQ(Peak(mix(50)), 0.0f);
}

TEST_F(Mixer, PanSplitsTheGainWithConstantPowerAndMovesWithoutAJump) {
  VoiceState v = voice();
  v.loop = true;
  v.pan = 1;
  device->submit({v});
  auto out = mix(50);
  EXPECT_NEAR(out[2 * 10], 0.0f, 1e-6) << "nothing on the left";
  // At full right the gains are 0 and sqrt(2), whose squares add up to 2, the same as 1 and 1 in
  // the centre.
  EXPECT_NEAR(out[2 * 10 + 1], 0.5f * std::sqrt(2.0f), 1e-5) << "the right carries the power of both sides";
  v.pan = -0.5f;
  device->submit({v});
  out = mix(4000);
  float biggestStep = 0;
  // Indices 2 * i + 1 and 2 * i - 1 are the right samples of neighbouring frames.
  for (int i = 1; i < 4000; ++i) biggestStep = std::max(biggestStep, std::fabs(out[2 * i + 1] - out[2 * i - 1]));
  EXPECT_LT(biggestStep, 0.01f) << "the pan glides";
  // Dividing by the clip's level of 0.5 leaves the bare channel gains.
  float left = out[2 * 3999] / 0.5f, right = out[2 * 3999 + 1] / 0.5f;
  EXPECT_GT(left, right);
  EXPECT_NEAR(left * left + right * right, 2.0f, 1e-3f);
}

}  // namespace
