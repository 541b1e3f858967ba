// Scene files: settings, references, prefabs, loud errors, and the scene manager.
#include <gtest/gtest.h>

#include <memory>

#include "Spy.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

// GoogleTest makes a new fixture object for each test, so every test has its own content directory
// and engine. The list behind Spy::calls() is static and outlives them, which is why SetUp clears
// it.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Spy::calls().clear();
    // The position in this list is the build index: First is 0 and Second is 1. The tests that
    // load by index or read buildIndex and sceneCountInBuildSettings depend on this order and on
    // there being exactly two entries.
    content.file("scenes/build.json", R"({"scenes": ["First", "Second"]})");
    content.scene("First", R"({"objects": [{"name": "One"}]})");
    content.prefab("Plain", R"({"name": "Plain", "components": [{"type": "Spy"}]})");
    content.scene("Second", R"({"objects": [{"name": "Two", "components": [{"type": "Spy", "label": "two"}]}]})");
    engine = std::make_unique<Engine>(Engine::Settings{content.dir()});
  }
  // Wraps the given JSON array as the scene "Bad", loads it at once and hands back the SceneError
  // text. A load that succeeds gives "(loaded)", which holds none of the fragments the callers
  // search for, so an unexpected success fails their checks and shows up in the output. An
  // exception of another type is left to the test framework.
  std::string loadError(const std::string& objects) {
    content.scene("Bad", R"({"objects": )" + objects + "}");
    try {
      engine->scenes().loadNow("Bad");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "(loaded)";
  }

  // Declared before the engine on purpose: members are destroyed in reverse order, so the engine
  // goes first and the content it was pointed at is still there while it shuts down.
  TempContent content;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneTest, SettingsOfEveryKindAreRead) {
  // Three forms of path are used here: "Root/Kid" starts at the top of the scene, "./Kid" at the
  // object that holds the component, and ".." is that object's parent. Root's target refers to a
  // child that comes later in the file, so references have to be resolved after the objects exist.
  content.scene("S", R"({"objects": [
    {"name": "Root", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Spy", "label": "r", "number": 5, "speed": 2.5, "flag": true,
                     "target": "Root/Kid", "buddy": "./Kid", "list": ["Root", null, "./Kid"]}],
     "children": [{"name": "Kid", "position": [0, 0, 1], "components": [{"type": "Spy", "label": "k", "target": ".."}]}]}]})");
  engine->scenes().loadNow("S");
  GameObject* root = GameObject::Find("Root");
  GameObject* kid = GameObject::Find("Root/Kid");
  Spy* s = root->GetComponent<Spy>();
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->layer(), 8);
  EXPECT_EQ(s->number, 5);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->target.get(), kid);
  // The path names an object, but the field is a reference to a Spy, so what is stored is the Spy
  // component found on that object.
  EXPECT_EQ(s->buddy.get(), kid->GetComponent<Spy>());
  ASSERT_EQ(s->list.size(), 3u);
  EXPECT_EQ(s->list[0].get(), root);
  // A null entry keeps its place as an empty reference. Dropping it would shift "./Kid" to index 1
  // and leave two entries.
  EXPECT_FALSE(s->list[1]);
  EXPECT_EQ(s->list[2].get(), kid);
  EXPECT_EQ(kid->GetComponent<Spy>()->target.get(), root);
  // A yaw of 90 turns the child's +Z offset into +X, scaled by 2.
  Vector3 p = kid->transform().position();
  // The offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to the root's (1,
  // 2, 3), which gives (3, 2, 3). The tolerance absorbs the rounding of the rotation.
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 3.0f, 1e-4f);
}

TEST_F(SceneTest, PrefabsExpandWithOverridesAndExtraChildren) {
  content.prefab("Car", R"({"name": "Car", "components": [{"type": "Spy", "label": "car", "number": 1, "target": "./Wheel"}],
                           "children": [{"name": "Wheel", "components": [{"type": "Spy", "label": "wheel", "number": 10}]}]})");
  // Red and Blue come from the same prefab. The override path "Wheel" starts below the prefab's
  // root, so it holds neither "Car" nor the instance's new name "Red".
  content.scene("S", R"({"objects": [
    {"prefab": "Car", "name": "Red", "position": [5, 0, 0],
     "overrides": [{"path": "Wheel", "type": "Spy", "settings": {"number": 20}}],
     "children": [{"name": "Extra"}]},
    {"prefab": "Car", "name": "Blue"}]})");
  engine->scenes().loadNow("S");
  GameObject* red = GameObject::Find("Red");
  EXPECT_EQ(red->transform().position(), (Vector3{5, 0, 0}));
  EXPECT_EQ(GameObject::Find("Red/Wheel")->GetComponent<Spy>()->number, 20);
  // Blue still has the prefab's 10 after Red was given 20, so an override changes its own instance
  // and not the stored prefab.
  EXPECT_EQ(GameObject::Find("Blue/Wheel")->GetComponent<Spy>()->number, 10);
  EXPECT_EQ(red->GetComponent<Spy>()->target.get(), GameObject::Find("Red/Wheel")) << "relative paths stay inside the instance";
  // Children listed on the scene node are added beside those the prefab brings, so Red has both
  // Wheel and Extra.
  EXPECT_NE(GameObject::Find("Red/Extra"), nullptr);
}

// One faulty scene: name becomes the suffix of the test's name, objects is the JSON array passed
// to loadError, and every string in mentions has to occur somewhere in the resulting message.
struct ErrorCase {
  const char* name;
  const char* objects;
  std::vector<const char*> mentions;
};

// Deriving from the fixture as well as the parameter interface lets each case use loadError with
// an engine and content of its own.
class SceneErrors : public SceneTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneErrors, NameTheFileTheObjectTheSettingAndWhatWasExpected) {
  std::string message = loadError(GetParam().objects);
  EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
  for (const char* m : GetParam().mentions) EXPECT_NE(message.find(m), std::string::npos) << message << "\nlacks: " << m;
  // SetUp loads no scene, so an object counted here could only come from the load that just
  // failed, including valid objects built before the fault was met.
  EXPECT_EQ(Engine::get().objectCount(), 0u) << "nothing of a failed load stays";
}

// Each case holds one fault, and its fragments pin down the useful part of the message.
// UnknownType nests the fault to get the full path "A/B". In UnknownSetting the fragment "number"
// cannot be matched by the misspelt "nubmer", so the message has to name the real setting too. In
// BadListEntry the faulty 3 is the second item and is reported as entry 1, because entries count
// from zero. The misspelt keys are deliberate. The lambda turns name into the test suffix, so
// names must be unique and use only characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        ErrorCase{"UnknownType", R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}])",
                  {"object \"A/B\"", "unknown component type \"Nope\""}},
        ErrorCase{"UnknownSetting", R"([{"name": "A", "components": [{"type": "Spy", "nubmer": 1}]}])",
                  {"object \"A\"", "unknown setting \"nubmer\"", "number"}},
        ErrorCase{"WrongType", R"([{"name": "A", "components": [{"type": "Spy", "number": "five"}]}])",
                  {"object \"A\"", "setting \"number\"", "expected a whole number", "\"five\""}},
        ErrorCase{"DanglingReference", R"([{"name": "A", "components": [{"type": "Spy", "target": "A/Ghost"}]}])",
                  {"setting \"target\"", "no object at path \"A/Ghost\""}},
        ErrorCase{"ReferenceToAnObjectWithoutTheComponent",
                  R"([{"name": "A", "components": [{"type": "Spy", "buddy": "B"}]}, {"name": "B"}])",
                  {"setting \"buddy\"", "expected an object with a Spy"}},
        ErrorCase{"BadListEntry", R"([{"name": "A", "components": [{"type": "Spy", "list": ["A", 3]}]}])",
                  {"setting \"list\"", "entry 1", "expected an object path"}},
        ErrorCase{"MissingName", R"([{"tag": "x"}])", {"\"name\": expected a string"}},
        ErrorCase{"UnknownNodeKey", R"([{"name": "A", "postion": [0, 0, 0]}])", {"unknown key \"postion\""}},
        ErrorCase{"BadVector", R"([{"name": "A", "position": [0, 0]}])", {"\"position\"", "expected [x, y, z]"}},
        ErrorCase{"BadLayer", R"([{"name": "A", "layer": 40}])", {"\"layer\"", "expected 0..31"}},
        ErrorCase{"EnabledOnATransform", R"([{"name": "A", "components": [{"type": "Transform", "enabled": false}]}])",
                  {"only behaviours can be switched off"}},
        ErrorCase{"MissingPrefab", R"([{"prefab": "Ghost", "name": "A"}])", {"object \"A\"", "Ghost.json", "cannot be opened"}},
        ErrorCase{"OverrideOutsideThePrefab", R"([{"prefab": "Plain", "name": "A", "overrides": [{"path": "Nope", "type": "Spy", "settings": {}}]}])",
                  {"override path \"Nope\" is not in the prefab"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, APrefabThatContainsItselfIsAnError) {
  // The child refers to the prefab that is being expanded, so expansion would never end unless the
  // loader notices the repeat and stops.
  content.prefab("Self", R"({"name": "Self", "children": [{"prefab": "Self"}]})");
  EXPECT_NE(loadError(R"([{"prefab": "Self"}])").find("prefab \"Self\" contains itself"), std::string::npos);
}

TEST_F(SceneTest, BrokenJsonNamesTheFile) {
  // The text is cut off inside the array, so the parser fails before there is any object to name,
  // and the file name is all the message can point to.
  content.file("scenes/Broken.json", "{ \"objects\": [ ");
  try {
    engine->scenes().loadNow("Broken");
    // Reached only when loadNow returns without throwing. FAIL ends the test there, so a silent
    // success cannot pass.
    FAIL() << "loaded a broken file";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Broken.json: not valid JSON"), std::string::npos) << e.what();
  }
}

TEST_F(SceneTest, AFailedLoadDuringPlayKeepsTheCurrentScene) {
  // A good scene has to be running first, otherwise there would be nothing for the failed load to
  // preserve.
  engine->scenes().loadNow("Second");
  content.scene("Bad", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  LogCapture log;
  // Unlike the loadNow tests, nothing here catches SceneError. The failure has to end up in the
  // log, because an exception leaving this call or runFrame would fail the test.
  SceneManager::LoadScene("Bad");
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  EXPECT_NE(GameObject::Find("Two"), nullptr);
  EXPECT_TRUE(log.contains("error: scene \"Bad\" was not loaded"));
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndSwitchesOverLaterFrames) {
  engine->scenes().loadNow("First");
  auto op = SceneManager::LoadSceneAsync("Second");
  std::vector<float> progress;
  // The limit of ten frames makes a load that never completes fail at the isDone check below
  // instead of hanging the run.
  for (int i = 0; i < 10 && !op->isDone(); ++i) {
    EXPECT_NE(GameObject::Find("One"), nullptr) << "the old scene runs until the switch";
    engine->runFrame(1.0f / 60);
    progress.push_back(op->progress());
  }
  EXPECT_TRUE(op->isDone());
  // One value per frame, so the load takes exactly three frames: two that build and a third that
  // switches. The old object is looked up before each frame, which shows it is still there when
  // the third one begins.
  EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 1.0f}));
  EXPECT_EQ(GameObject::Find("One"), nullptr);
  // The new scene's objects have woken by the end of the switching frame, but Start has not run
  // yet. It would appear in this list if it had.
  EXPECT_EQ(Spy::joined(), "two.Awake two.OnEnable");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneTest, AnEngineStoppedMidwayThroughAnAsyncLoadDiscardsTheHalfBuiltScene) {
  engine->scenes().loadNow("First");
  auto op = SceneManager::LoadSceneAsync("Second");
  // Two frames bring the load to 0.9, one short of the switch seen in the previous test. The
  // objects of Second are then built but not awake, and First is still the running scene.
  engine->runFrame(1.0f / 60);
  engine->runFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Destroys the engine while op is still held here, so the handle outlives the engine that was
  // working on it.
  engine.reset();  // the sanitizers watch this
  EXPECT_EQ(Spy::joined(), "") << "the half-built scene never woke";
}

TEST_F(SceneTest, ReloadByBuildIndexStartsFromTheStoredState) {
  engine->scenes().loadNow("Second");
  engine->runFrame(1.0f / 60);
  // Changes only the live object. The scene file sets no number for this Spy, so a real reload has
  // to bring back the default of 0.
  GameObject::Find("Two")->GetComponent<Spy>()->number = 99;
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(GameObject::Find("Two")->GetComponent<Spy>()->number, 0);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(SceneTest, ABuildIndexOutOfRangeIsLoggedAndIgnored) {
  engine->scenes().loadNow("First");
  LogCapture log;
  // The build list has two scenes, so 7 lies past its end. The request is logged, and the frame
  // that follows leaves First in place.
  SceneManager::LoadScene(7);
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  EXPECT_TRUE(log.contains("no scene with build index 7"));
}

// A course kept in a scene part of its own: built when it first switches on,
// its paths reaching anywhere in the scene, once however often it switches.
TEST_F(SceneTest, LazyChildrenAreBuiltWhenTheirObjectFirstWakes) {
  // Course is switched off in the file, so neither its Spy nor its LazyChildren wakes during the
  // load. Its one ordinary child, Start, is the baseline for the child counts below.
  content.scene("S", R"({"objects": [
    {"name": "Hud", "components": [{"type": "Spy", "label": "hud"}]},
    {"name": "Course", "active": false,
     "components": [{"type": "Spy", "label": "course"}, {"type": "LazyChildren", "file": "S/Course"}],
     "children": [{"name": "Start"}]}]})");
  // Paths in a part are resolved against the whole scene once the part hangs under its owner:
  // "Hud" is outside the part, "Course/Gate/Next" includes the owner's name, "Course/Start" is a
  // child the scene file made, and "./Next" is relative to Gate.
  content.scene("S/Course", R"({"objects": [
    {"name": "Gate", "components": [{"type": "Spy", "label": "gate", "target": "Hud", "buddy": "Course/Gate/Next",
                                     "list": ["Course/Start", "./Next"]}],
     "children": [{"name": "Next", "components": [{"type": "Spy", "label": "next"}]}]}]})");
  engine->scenes().loadNow("S");
  GameObject* course = nullptr;  // switched off, so Find does not see it
  for (GameObject* r : engine->roots())
    if (r->name == "Course") course = r;
  ASSERT_NE(course, nullptr);
  EXPECT_EQ(course->transform().childCount(), 1) << "nothing of the part before the course switches on";
  EXPECT_EQ(Spy::joined(), "hud.Awake hud.OnEnable");

  // Drops the calls made during loading, so the next comparison sees only what SetActive causes.
  Spy::calls().clear();
  course->SetActive(true);
  // Everything happens inside SetActive, with no frame run. The owner's Spy is woken first, then
  // the part's objects, parent before child.
  EXPECT_EQ(Spy::joined(), "course.Awake course.OnEnable gate.Awake gate.OnEnable next.Awake next.OnEnable");
  GameObject* gate = GameObject::Find("Course/Gate");
  ASSERT_NE(gate, nullptr);
  Spy* spy = gate->GetComponent<Spy>();
  EXPECT_EQ(spy->target.get(), GameObject::Find("Hud"));
  EXPECT_EQ(spy->buddy.get(), GameObject::Find("Course/Gate/Next")->GetComponent<Spy>());
  ASSERT_EQ(spy->list.size(), 2u);
  EXPECT_EQ(spy->list[0].get(), GameObject::Find("Course/Start"));
  EXPECT_EQ(spy->list[1].get(), GameObject::Find("Course/Gate/Next"));
  // The built objects take the scene handle of their owner, so they count as part of the same
  // scene.
  EXPECT_EQ(gate->sceneHandle(), course->sceneHandle());

  // Switching off and on again wakes the owner a second time. The count stays at 2, Start and
  // Gate; a second build would make it 3.
  course->SetActive(false);
  course->SetActive(true);
  EXPECT_EQ(course->transform().childCount(), 2) << "built once";
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(spy->updates, 1) << "the part's behaviours run like the scene's";
}

// A part that does not load leaves its object as the scene file made it and
// says why; the rest of the scene goes on.
TEST_F(SceneTest, ALazyPartThatDoesNotLoadIsLoggedAndAddsNothing) {
  // "Fine" is valid and stands before the faulty object. The child count checked below therefore
  // also proves that a part is added whole or not at all.
  content.scene("S/Bad", R"({"objects": [{"name": "Fine"}, {"name": "A", "components": [{"type": "Nope"}]}]})");
  content.scene("S/Dangling", R"({"objects": [{"name": "G", "components": [{"type": "Spy", "target": "Course/Nowhere"}]}]})");
  // The first three entries fail at different stages: opening the file, building its components
  // and resolving its references. The last three are refused because of the name itself: one
  // climbs out with "..", one starts with a slash and one is empty.
  const struct {
    const char* file;
    const char* logged;
  } cases[] = {
      {"S/Missing", "scene part \"S/Missing\" was not loaded: "},
      {"S/Bad", "unknown component type \"Nope\""},
      {"S/Dangling", "no object at path \"Course/Nowhere\""},
      {"../scenes/First", "\"../scenes/First\" is not a scene name"},
      {"/First", "is not a scene name"},
      {"", "is not a scene name"},
  };
  for (const auto& c : cases) {
    // Course is active this time, so its part is attempted during loadNow itself. "After" stands
    // behind it in the file to show that waking carries on past the failure.
    content.scene("S", std::string(R"({"objects": [{"name": "Course",
        "components": [{"type": "LazyChildren", "file": ")") + c.file + R"("}], "children": [{"name": "Start"}]},
      {"name": "After", "components": [{"type": "Spy", "label": "after"}]}]})");
    LogCapture log;
    engine->scenes().loadNow("S");
    EXPECT_TRUE(log.contains(c.logged)) << c.file << ": " << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(log.contains("error: LazyChildren on \"Course\"")) << c.file;
    // The one child is Start, which the scene file made.
    EXPECT_EQ(GameObject::Find("Course")->transform().childCount(), 1) << c.file;
    // Only the end is compared, because the list is not cleared between cases and still holds the
    // calls of the scenes loaded earlier in the loop.
    EXPECT_TRUE(Spy::joined().ends_with("after.Awake after.OnEnable")) << c.file << ": " << Spy::joined();
  }
}

// Parts are scene content like any other: one that names itself, or parts
// that would together outgrow a scene, stop with a logged error.
TEST_F(SceneTest, LazyPartsDoNotNestAndTheScenesPartsHaveABound) {
  // The part contains a LazyChildren that names the same part, so building it without a check
  // would go on forever.
  content.scene("S/Self", R"({"objects": [{"name": "Inner", "components": [{"type": "LazyChildren", "file": "S/Self"}]}]})");
  content.scene("S", R"({"objects": [{"name": "Course", "components": [{"type": "LazyChildren", "file": "S/Self"}]}]})");
  {
    // The enclosing block ends this capture before the second one below is opened.
    LogCapture log;
    engine->scenes().loadNow("S");
    EXPECT_TRUE(log.contains("scene part \"S/Self\" would be built inside scene part \"S/Self\": parts do not nest"));
    // The outer part is built as usual and gives Inner. Only the attempt made from within it is
    // refused, so Inner exists but stays empty.
    GameObject* inner = GameObject::Find("Course/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->transform().childCount(), 0);
  }
  // Two copies of a part of 60,000 objects would make 120,000: the second is refused.
  std::string many = R"({"objects": [)";
  // The comma goes before each object except the first, which keeps the array valid JSON without a
  // trailing comma.
  for (int i = 0; i < 60000; ++i) many += std::string(i ? "," : "") + R"({"name": "o"})";
  content.scene("S/Many", many + "]}");
  content.scene("S", R"({"objects": [{"name": "A", "components": [{"type": "LazyChildren", "file": "S/Many"}]},
                                      {"name": "B", "components": [{"type": "LazyChildren", "file": "S/Many"}]}]})");
  LogCapture log;
  engine->scenes().loadNow("S");
  EXPECT_EQ(GameObject::Find("A")->transform().childCount(), 60000);
  // The bound refuses a part as a whole. B gets nothing, not the 40,000 objects that would still
  // have fitted under 100,000.
  EXPECT_EQ(GameObject::Find("B")->transform().childCount(), 0);
  EXPECT_TRUE(log.contains("scene part \"S/Many\": its 60000 objects would take the scene's parts over 100000"));
}

}  // namespace
