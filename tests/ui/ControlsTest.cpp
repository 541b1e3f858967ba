// Buttons, toggles and sliders wired to named operations in scene files,
// reached by scripted taps and by touches, with and without a window.
#include <gtest/gtest.h>

#include "engine/base/EngineSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Taps.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

// Records the operations the controls call.
class Recorder : public Behaviour {
  CA_COMPONENT(Recorder)
 public:
  // Each call is kept as one line of text, so a single comparison covers which operations ran, in
  // what order and with what argument.
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void SetFlag(bool on) { calls.push_back(on ? "Flag on" : "Flag off"); }
  // Written as whole hundredths with the rest cut off, so that 0.25 reads "Level 25" and no float
  // has to be compared as text.
  void SetLevel(float v) { calls.push_back("Level " + std::to_string(static_cast<int>(v * 100))); }
};

CA_REGISTER_COMPONENT(Recorder)

void Recorder::DeclareSchema(SchemaBuilder<Recorder>& s) {
  s.op("Hit", &Recorder::Hit).op("Say", &Recorder::Say).op("SetFlag", &Recorder::SetFlag).op("SetLevel", &Recorder::SetLevel);
}

// Hands touches to Input in the frame start, after the engine began the frame, as the window does.
struct TouchFeed : EngineSystem {
  std::vector<Touch> next;
  int rank() const override { return SystemRank::Devices; }
  void frameStart() override {
    Input::SetTouches(next);
    // A touch is handed over for one frame only; a frame for which nothing was queued gives Input
    // an empty list.
    next.clear();
  }
};

// Positions count from the middle of the screen, (640, 360) at 1280 x 720, with y upwards. Play at
// -300 and 200 wide thus spans x 240 to 440, Faded stands at y 560 and Locked at y 160. Closed,
// Faded and Locked are all wired to Hit, so a tap that wrongly gets through shows up in the
// recorder.
constexpr const char* kScene = R"({"objects": [
  {"name": "Logic", "components": [{"type": "Recorder"}]},
  {"name": "Popup", "active": false},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "Logic", "component": "Recorder", "operation": "Hit"},
        {"target": "Logic", "component": "Recorder", "operation": "Say", "argument": "hello"},
        {"target": "Popup", "component": "GameObject", "operation": "SetActive", "argument": true}]}],
     "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Play"}]}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Toggle", "isOn": true, "graphic": "UI/Sound/Check", "onValueChanged": [
        {"target": "Logic", "component": "Recorder", "operation": "SetFlag"}]}],
     "children": [{"name": "Check", "components": [{"type": "Image"}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 40]},
      {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5, "fillRect": "UI/Volume/Fill", "onValueChanged": [
        {"target": "Logic", "component": "Recorder", "operation": "SetLevel"}]}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}]}]},
    {"name": "Closed", "active": false, "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Logic", "component": "Recorder", "operation": "Hit"}]}]},
    {"name": "Faded", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 200]}, {"type": "Image", "enabled": false},
      {"type": "Button", "onClick": [{"target": "Logic", "component": "Recorder", "operation": "Hit"}]}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -200]}, {"type": "Image"},
      {"type": "Button", "interactable": false, "onClick": [{"target": "Logic", "component": "Recorder", "operation": "Hit"}]}]}
  ]}]})";

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input is shared by all tests, so it is cleared here and again in TearDown to keep touches
    // from passing from one test to another.
    Input::Reset();
    // The scene file has to be written before loadNow reads it.
    content.scene("Menu", kScene);
    engine = std::make_unique<Engine>(Engine::Settings{content.dir()});
    engine->addSystem(&feed);
    engine->addSystem(&ui);
    engine->scenes().loadNow("Menu");
    // The recorder belongs to the loaded scene, so this pointer is good only while that scene
    // lives.
    recorder = GameObject::Find("Logic")->GetComponent<Recorder>();
  }
  void TearDown() override {
    // The engine holds plain pointers to ui and feed. Being declared after the engine, they are
    // destroyed before it, so they must be taken out first.
    engine->removeSystem(&ui);
    engine->removeSystem(&feed);
    Input::Reset();
  }
  // Goes through the transforms because GameObject::Find passes over inactive objects, and tests
  // also need to reach Closed.
  GameObject& any(const char* path) { return GameObject::Find("UI")->transform().Find(path)->gameObject(); }
  // A finger down at a pixel for one frame, then lifted at `up` the next.
  void touch(Vector2 down, Vector2 up) {
    // Both touches carry the finger id 3, which makes them one press and lift rather than two
    // fingers.
    feed.next = {Touch{3, down, TouchPhase::Began}};
    engine->runFrame(1 / 60.f);
    feed.next = {Touch{3, up, TouchPhase::Ended}};
    engine->runFrame(1 / 60.f);
  }

  TempContent content;
  std::unique_ptr<Engine> engine;
  TouchFeed feed;
  UiInput ui;
  Recorder* recorder = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(Controls, ATappedButtonCallsItsOperationsInOrder) {
  EXPECT_TRUE(Taps::Tap(any("Play")));
  EXPECT_EQ(recorder->calls, (Calls{"Hit", "Say hello"}));
  // Find sees active objects only, so finding the popup shows that the third operation ran; the
  // recorder has no trace of it.
  EXPECT_TRUE(GameObject::Find("Popup"));
  // A tap on the label reaches the button above it.
  EXPECT_TRUE(Taps::Tap(any("Play/Label")));
  // Hit and Say once more make 2 + 2 = 4; the popup's SetActive is not recorded.
  EXPECT_EQ(recorder->calls.size(), 4u);
}

TEST_F(Controls, TapsOnInactiveHiddenOrLockedControlsDoNothing) {
  LogCapture log;
  EXPECT_FALSE(Taps::Tap(any("Closed")));
  EXPECT_FALSE(Taps::Tap(any("Faded")));
  // The result of this tap is left unchecked: for a locked button it matters only that no
  // operation is called.
  Taps::Tap(any("Locked"));
  any("Play").SetActive(false);
  EXPECT_FALSE(Taps::Tap(any("Play")));
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_FALSE(GameObject::Find("Popup"));
}

TEST_F(Controls, TogglesReportEveryChangeOfState) {
  Toggle* t = any("Sound").GetComponent<Toggle>();
  Image* check = any("Sound/Check").GetComponent<Image>();
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->shown());
  Taps::Tap(any("Sound"));
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->shown());
  t->setIsOn(true);  // by code, as a settings popup does when it opens
  t->setIsOn(true);  // no change, no call
  t->SetIsOnWithoutNotify(false);
  // "Flag off" comes from the tap and "Flag on" from the first setIsOn(true). Repeating the same
  // state and SetIsOnWithoutNotify add nothing.
  EXPECT_EQ(recorder->calls, (Calls{"Flag off", "Flag on"}));
}

TEST_F(Controls, SlidersClampAndFollowTheFinger) {
  Slider* s = any("Volume").GetComponent<Slider>();
  EXPECT_EQ(s->value(), 0.5f);
  s->setValue(7);
  EXPECT_EQ(s->value(), 1.0f);
  s->setValue(-2);
  EXPECT_EQ(s->value(), 0.0f);
  // With whole numbers 3.6 is rounded to 4, and the fill's right anchor follows the share of the
  // range, 4 / 10 = 0.4.
  s->wholeNumbers = true;
  s->maxValue = 10;
  s->setValue(3.6f);
  EXPECT_EQ(s->value(), 4.0f);
  EXPECT_NEAR(any("Volume/Fill").GetComponent<RectTransform>()->anchorMax.x, 0.4f, 1e-6);
  s->wholeNumbers = false;
  s->maxValue = 1;
  // The values set by code above may have been recorded too, so the list is emptied before the
  // touch.
  recorder->calls.clear();
  // The slider spans x 840..1040 at the screen's default 1280 × 720: a press at a quarter sets 0.25.
  touch({890, 360}, {890, 360});
  // The press at x = 890 is 50 of 200 pixels from the left edge, so 0.25. The finger is lifted at
  // the same spot, which changes nothing, so just one call is recorded.
  EXPECT_NEAR(s->value(), 0.25f, 1e-4);
  EXPECT_EQ(recorder->calls, (Calls{"Level 25"}));
}

TEST_F(Controls, TouchesClickOnlyWhenLiftedOverTheSameControl) {
  // A finger that drifts a few pixels but stays on the button still clicks, giving the two
  // recorded calls Hit and Say. The count must stay at 2 through the touches that follow.
  touch({340, 360}, {345, 362});  // the Play button spans x 240..440
  EXPECT_EQ(recorder->calls.size(), 2u);
  touch({340, 360}, {900, 100});  // slid off before lifting
  EXPECT_EQ(recorder->calls.size(), 2u);
  touch({640, 560}, {640, 560});  // the faded button's graphic is off: nothing there takes taps
  touch({640, 160}, {640, 160});  // the locked button
  EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST(ControlWiring, BadEventsFailTheSceneWithTheReason) {
  struct Case {
    const char* event;
    const char* reason;
  };
  // Each event breaks one rule: an unknown operation, an unknown component type, a GameObject
  // operation other than SetActive, an unknown target, a missing field and an argument that is an
  // array. The reason is looked up as a part of the message, which may say more.
  const Case cases[] = {
      {R"({"target": "Logic", "component": "Recorder", "operation": "Fly"})", "Recorder has no operation \"Fly\""},
      {R"({"target": "Logic", "component": "Nobody", "operation": "Hit"})", "no component type \"Nobody\""},
      {R"({"target": "Logic", "component": "GameObject", "operation": "Destroy"})", "GameObject events can only call SetActive"},
      {R"({"target": "Nowhere", "component": "Recorder", "operation": "Hit"})", "Nowhere"},
      {R"({"target": "Logic", "operation": "Hit"})", "needs \"target\", \"component\" and \"operation\""},
      {R"({"target": "Logic", "component": "Recorder", "operation": "Hit", "argument": [1]})", "\"argument\" is a string"},
  };
  for (const Case& c : cases) {
    // Content and engine are made anew for each case, so that a load that failed half way leaves
    // nothing behind for the next.
    TempContent content;
    content.scene("S", std::string(R"({"objects": [{"name": "Logic", "components": [{"type": "Recorder"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [)") + c.event + "]}]}]}");
    Engine engine{Engine::Settings{content.dir()}};
    try {
      engine.scenes().loadNow("S");
      // Reached only if the load did not throw. ADD_FAILURE records this and goes on, so the other
      // cases still run.
      ADD_FAILURE() << "loaded: " << c.event;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(ControlWiring, AnEventWhoseTargetIsGoneIsLoggedAndTheRestStillRun) {
  TempContent content;
  // "oops" is a string and so an allowed argument, which lets the scene load; it fails only when
  // the click tries to pass it to SetLevel as a number.
  content.scene("S", R"({"objects": [{"name": "Logic", "components": [{"type": "Recorder"}]}, {"name": "Doomed", "components": [{"type": "Recorder"}]},
    {"name": "B", "components": [{"type": "Button", "onClick": [
      {"target": "Doomed", "component": "Recorder", "operation": "Hit"},
      {"target": "Logic", "component": "Recorder", "operation": "SetLevel", "argument": "oops"},
      {"target": "Logic", "component": "Recorder", "operation": "Hit"}]}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  // Destroyed after loading, since a target missing while the scene loads would fail the load
  // itself. The frame that follows lets the removal take effect before the click.
  GameObject::Destroy(GameObject::Find("Doomed"));
  engine.runFrame(1 / 60.f);
  // Capture starts just before the click, so the messages checked below come from the click and
  // not from loading or the frame.
  LogCapture log;
  GameObject::Find("B")->GetComponent<Button>()->Click();
  EXPECT_TRUE(log.contains("the target object no longer exists"));
  EXPECT_TRUE(log.contains("Recorder.SetLevel failed"));
  // Exactly one Hit: the third event ran after two failures, and neither the lost target nor the
  // bad argument left a call behind.
  EXPECT_EQ(GameObject::Find("Logic")->GetComponent<Recorder>()->calls, (Calls{"Hit"}));
}

}  // namespace
