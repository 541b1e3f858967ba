// Animators choose clips by bool parameters; animations play clips by name.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

// Samples objects at known times to check that an Animator picks its state by bool parameters and
// that an Animation plays clips by name. SetUp writes the clips, the controller and the scene into
// a temporary folder before it loads the scene, because the scene refers to those files by name.
// The tests then run the engine for set times and compare the pose with what the keys give at that
// time. Faulty files have a test of their own, with its own content and engine.
class Animations : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each key is a time followed by its values: this clip rolls 20 degrees about z in one second,
    // and its twin below rolls as far the other way.
    content.file("animations/Lean Left.json", R"({"length": 1, "wrap": "ClampForever", "curves": [
      {"property": "localEulerAngles", "keys": [[0, 0, 0, 0], [1, 0, 0, 20]]}]})");
    content.file("animations/Lean Right.json", R"({"length": 1, "wrap": "ClampForever", "curves": [
      {"property": "localEulerAngles", "keys": [[0, 0, 0, 0], [1, 0, 0, -20]]}]})");
    // The flame rises 4 in 2 s, so 2 a second, while its active key switches it off partway
    // through the loop.
    content.file("animations/Rocket Loading.json", R"({"length": 2, "wrap": "Loop", "curves": [
      {"path": "Flame", "property": "localPosition", "keys": [[0, 0, 0, 0], [2, 0, 4, 0]]},
      {"path": "Flame", "property": "active", "keys": [[0, 1], [1.5, 0]]}]})");
    content.file("animators/Turning.json", R"({"parameters": ["leftturn", "rightturn", "ideal"], "default": "Idle",
      "states": [{"name": "Idle", "when": {"ideal": true}},
                 {"name": "Left", "clip": "Lean Left", "when": {"leftturn": true}},
                 {"name": "Right", "clip": "Lean Right", "when": {"rightturn": true}}]})");
    // playAutomatically is off, so the flame stays at rest until a test calls Play.
    content.scene("S", R"({"objects": [
      {"name": "Car", "components": [{"type": "Animator", "controller": "Turning"}]},
      {"name": "Rocket", "components": [{"type": "Animation", "playAutomatically": false, "clips": ["Rocket Loading"]}],
       "children": [{"name": "Flame"}]}]})");
    engine = std::make_unique<Engine>(Engine::Settings{content.dir()});
    engine->scenes().loadNow("S");
  }
  // Declared before the engine, so it is destroyed after it and the files outlast their reader.
  TempContent content;
  std::unique_ptr<Engine> engine;
};

TEST_F(Animations, BoolParametersSelectTheState) {
  Animator* a = GameObject::Find("Car")->GetComponent<Animator>();
  Transform& car = a->transform();
  auto lean = [&] {  // the roll in -180..180
    float z = car.localEulerAngles().z;
    // A roll read as 355 becomes -5.
    return z > 180 ? z - 360 : z;
  };
  engine->runFor(0.5f);
  EXPECT_EQ(a->stateName(), "Idle");
  a->SetBool("leftturn", true);
  engine->runFor(0.5f);
  EXPECT_EQ(a->stateName(), "Left");
  // Half of the one-second turn to 20 degrees.
  EXPECT_NEAR(lean(), 10, 0.5);
  engine->runFor(1.0f);
  EXPECT_NEAR(lean(), 20, 0.01);  // clamped at the end
  // Clearing the bools and setting "ideal" goes back to idle; the pose stays where the clip left it.
  for (const char* p : {"ideal", "rightturn", "leftturn"}) a->SetBool(p, false);
  a->SetBool("ideal", true);
  engine->runFrame(1 / 60.f);
  EXPECT_EQ(a->stateName(), "Idle");
  a->SetBool("ideal", false);
  a->SetBool("rightturn", true);
  engine->runFor(0.25f);
  EXPECT_EQ(a->stateName(), "Right");
  // A quarter of the turn to -20 is -5: the clip starts at its own first key, not at the 20 left
  // by the other.
  EXPECT_NEAR(lean(), -5, 0.5);
  LogCapture log;
  // Setting a parameter that the controller does not list is logged and stores nothing.
  a->SetBool("jump", true);
  EXPECT_FALSE(a->GetBool("jump"));
  EXPECT_TRUE(log.contains("parameter \"jump\" does not exist"));
}

TEST_F(Animations, NamedClipsPlayAndLoop) {
  Animation* anim = GameObject::Find("Rocket")->GetComponent<Animation>();
  GameObject* flame = GameObject::Find("Rocket/Flame");
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_TRUE(anim->Play("Rocket Loading"));
  EXPECT_TRUE(anim->IsPlaying("Rocket Loading"));
  engine->runFor(1.0f);
  EXPECT_NEAR(flame->transform().localPosition().y, 2, 0.1);
  EXPECT_TRUE(flame->activeSelf());
  // This brings the clip to 1.75 s.
  engine->runFor(0.75f);
  EXPECT_FALSE(flame->activeSelf());  // stepped off at 1.5 s
  // 2.25 s in all wraps to 0.25 s in the two-second loop, where the height is 0.25 × 2 = 0.5.
  engine->runFor(0.5f);
  EXPECT_TRUE(flame->activeSelf());  // looped back to the start
  EXPECT_NEAR(flame->transform().localPosition().y, 0.5, 0.1);
  anim->Stop();
  float y = flame->transform().localPosition().y;
  engine->runFor(0.5f);
  // Exact equality is meant: after Stop no frame may move the flame at all.
  EXPECT_EQ(flame->transform().localPosition().y, y);
  LogCapture log;
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_TRUE(log.contains("no clip named \"Missing\""));
}

TEST(AnimationFiles, BadClipsAndAnimatorsFailTheScene) {
  TempContent content;
  // The key at time 1 comes before the key at time 0.
  content.file("animations/Backwards.json", R"({"curves": [{"property": "localScale", "keys": [[1, 1, 1, 1], [0, 0, 0, 0]]}]})");
  // The state tests b, but only a is declared.
  content.file("animators/Unknown.json", R"({"parameters": ["a"], "states": [{"name": "S", "when": {"b": true}}]})");
  content.scene("Clip", R"({"objects": [{"name": "X", "components": [{"type": "Animation", "clip": "Backwards"}]}]})");
  content.scene("Ctrl", R"({"objects": [{"name": "X", "components": [{"type": "Animator", "controller": "Unknown"}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  // The exceptions are checked by type alone and their reasons are sought in the log, so the
  // capture must start before the first load.
  LogCapture log;
  EXPECT_THROW(engine.scenes().loadNow("Clip"), SceneError);
  EXPECT_TRUE(log.contains("keys must be in time order"));
  EXPECT_THROW(engine.scenes().loadNow("Ctrl"), SceneError);
  EXPECT_TRUE(log.contains("unknown parameter \"b\""));
}

}  // namespace
