// The lifecycle rules game behaviours rely on: order of Awake/OnEnable/Start
// across a load, activation and deactivation, destroy, Instantiate, survivors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Spy.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  // The log is static and shared by all Spies, so calls of an earlier test would otherwise show up
  // in this one.
  void SetUp() override { Spy::calls().clear(); }
  // Writes both scenes but loads only Test; Other is there for the test that changes scenes. The
  // log is not cleared here, so it holds the calls made by the load when this returns.
  void load(const std::string& objectsJson) {
    content.scene("Test", R"({"objects": )" + objectsJson + "}");
    content.scene("Other", R"({"objects": [{"name": "Fresh"}]})");
    content.file("scenes/build.json", R"({"scenes": ["Test", "Other"]})");
    engine = std::make_unique<Engine>(Engine::Settings{content.dir()});
    engine->scenes().loadNow("Test");
  }
  void frame() { engine->runFrame(1.0f / 60.0f); }
  // Find skips inactive objects and its result is not checked, so the path has to lead to an
  // active object.
  Spy* spy(const std::string& path) { return GameObject::Find(path)->GetComponent<Spy>(); }

  // Declared before the engine so that it is destroyed after it: members go in reverse order.
  TempContent content;
  std::unique_ptr<Engine> engine;
};

// Starts run in the order the behaviours were enabled; Updates in creation order.
struct LoadCase {
  const char* name;
  const char* objects;
  const char* afterLoad;   // calls made by the load itself
  const char* afterFrame;  // calls of the first frame
};

class LoadOrder : public Lifecycle, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOrder, CallsHooksInFileOrder) {
  load(GetParam().objects);
  EXPECT_EQ(Spy::joined(), GetParam().afterLoad);
  // Cleared between the load and the frame so that each expectation lists only its own phase.
  Spy::calls().clear();
  frame();
  EXPECT_EQ(Spy::joined(), GetParam().afterFrame);
}

// The case that activates X inside A's Awake shows both orders at once. X is woken and enabled
// within that call, before A gets its own OnEnable, so x.Start comes ahead of a.Start. The Updates
// still run a before x, as A was created first. When the load reaches X later, it is not woken a
// second time.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadOrder,
    ::testing::Values(
        LoadCase{"AwakeEnableThenStartAfterEveryAwake",
                 R"([{"name": "A", "components": [{"type": "Spy", "label": "a"}]},
                     {"name": "B", "components": [{"type": "Spy", "label": "b"}],
                      "children": [{"name": "C", "components": [{"type": "Spy", "label": "c"}]}]}])",
                 "a.Awake a.OnEnable b.Awake b.OnEnable c.Awake c.OnEnable",
                 "a.Start b.Start c.Start a.Update b.Update c.Update"},
        LoadCase{"InactiveObjectWaitsForActivation",
                 R"([{"name": "A", "components": [{"type": "Spy", "label": "a"}]},
                     {"name": "D", "active": false, "components": [{"type": "Spy", "label": "d"}]}])",
                 "a.Awake a.OnEnable", "a.Start a.Update"},
        LoadCase{"ChildOfInactiveParentWaits",
                 R"([{"name": "P", "active": false, "children": [{"name": "C", "components": [{"type": "Spy", "label": "c"}]}]}])",
                 "", ""},
        LoadCase{"DisabledBehaviourAwakesButIsNotEnabled",
                 R"([{"name": "A", "components": [{"type": "Spy", "label": "a", "enabled": false}]}])",
                 "a.Awake", ""},
        LoadCase{"ActivationInsideAwakeRunsAtOnceAndOnlyOnce",
                 R"([{"name": "A", "components": [{"type": "Spy", "label": "a", "activateInAwake": "X"}]},
                     {"name": "X", "active": false, "components": [{"type": "Spy", "label": "x"}]}])",
                 "a.Awake x.Awake x.OnEnable a.OnEnable", "x.Start a.Start a.Update x.Update"},
        LoadCase{"DeactivationInsideAwakeKeepsALaterObjectAsleep",
                 R"([{"name": "A", "components": [{"type": "Spy", "label": "a", "deactivateInAwake": "B"}]},
                     {"name": "B", "components": [{"type": "Spy", "label": "b"}]}])",
                 "a.Awake a.OnEnable", "a.Start a.Update"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, SetActiveRunsAwakeAndEnableInsideTheCallForTheSubtree) {
  load(R"([{"name": "P", "active": false, "components": [{"type": "Spy", "label": "p"}],
            "children": [{"name": "C", "components": [{"type": "Spy", "label": "c"}]},
                         {"name": "Off", "active": false, "components": [{"type": "Spy", "label": "off"}]}]}])");
  // Find does not see inactive objects, so P is reached through the list of roots.
  GameObject* p = Engine::get().roots().front();
  p->SetActive(true);
  // Off is missing here because its own flag is still off: switching on a parent wakes only the
  // children that are active themselves.
  EXPECT_EQ(Spy::joined(), "p.Awake p.OnEnable c.Awake c.OnEnable");
  EXPECT_FALSE(p->transform().Find("Off")->gameObject().activeInHierarchy());
  Spy::calls().clear();
  p->SetActive(false);
  EXPECT_EQ(Spy::joined(), "p.OnDisable c.OnDisable");
  Spy::calls().clear();
  p->SetActive(true);  // woken once only
  EXPECT_EQ(Spy::joined(), "p.OnEnable c.OnEnable");
}

TEST_F(Lifecycle, ObjectActivatedMidFrameStartsBeforeItsFirstUpdate) {
  load(R"([{"name": "A", "components": [{"type": "Spy", "label": "a", "activateInUpdate": "X"}]},
           {"name": "X", "active": false, "components": [{"type": "Spy", "label": "x"}]}])");
  frame();
  // X is woken inside A's Update but gets neither Start nor Update in that frame.
  EXPECT_EQ(Spy::joined(), "a.Awake a.OnEnable a.Start a.Update x.Awake x.OnEnable");
  Spy::calls().clear();
  frame();
  // The second Update of A is not listed: going by these expectations the log takes only a Spy's
  // first Update, and the later ones show in its `updates` count.
  EXPECT_EQ(Spy::joined(), "x.Start x.Update");
}

TEST_F(Lifecycle, DisableAndReEnableStartOnlyOnce) {
  load(R"([{"name": "A", "components": [{"type": "Spy", "label": "a"}]}])");
  frame();
  Spy* a = spy("A");
  Spy::calls().clear();
  a->setEnabled(false);
  // The count is needed here because the log would not show a further Update of a Spy that already
  // had one.
  int updates = a->updates;
  frame();
  EXPECT_EQ(a->updates, updates) << "a disabled behaviour gets no Update";
  a->setEnabled(true);
  frame();
  // No second a.Start: being enabled again does not bring it back.
  EXPECT_EQ(Spy::joined(), "a.OnDisable a.OnEnable");
  EXPECT_GT(a->updates, updates);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNull) {
  load(R"([{"name": "A", "components": [{"type": "Spy", "label": "a"}],
            "children": [{"name": "Child", "components": [{"type": "Spy", "label": "child"}]}]},
           {"name": "Asleep", "active": false, "components": [{"type": "Spy", "label": "asleep"}]}])");
  frame();
  // Refs and not plain pointers, since the test reads them after the objects are gone.
  Ref<GameObject> a = GameObject::Find("A");
  Ref<Spy> child = spy("A/Child");
  // Asleep is inactive, so Find would return null; it is the last root in the file.
  Ref<GameObject> asleep = Engine::get().roots().back();
  Spy::calls().clear();
  GameObject::Destroy(a.get());
  GameObject::Destroy(asleep.get());
  EXPECT_TRUE(a) << "still there until the frame ends";
  frame();
  EXPECT_FALSE(a);
  EXPECT_FALSE(child);
  EXPECT_FALSE(asleep);
  // The whole subtree is disabled before the first OnDestroy runs, and in both rounds the parent
  // comes before its child. Asleep got no Awake, so it gets neither call.
  EXPECT_EQ(Spy::joined(), "a.OnDisable child.OnDisable a.OnDestroy child.OnDestroy")
      << "an object that never woke gets no OnDestroy";
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
  load(R"([{"name": "A", "components": [{"type": "Spy", "label": "a"}]}])");
  Ref<Spy> a = spy("A");
  // Given a component instead of a GameObject, Destroy removes just that one.
  GameObject::Destroy(a.get());
  frame();
  EXPECT_FALSE(a);
  EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
  load(R"([{"name": "A"}])");
  Ref<GameObject> a = GameObject::Find("A");
  GameObject::Destroy(a.get(), 1.0f);
  // The two runs end at 0.9 s and about 1.1 s, on either side of the second asked for, so the test
  // does not depend on which frame the delay runs out in.
  engine->runFor(0.9f);
  EXPECT_TRUE(a);
  engine->runFor(0.2f);
  EXPECT_FALSE(a);
}

TEST_F(Lifecycle, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  load(R"([{"name": "Outside"},
           {"name": "Template", "active": false, "tag": "Car", "layer": 3,
            "components": [{"type": "Spy", "label": "t", "target": "./Body", "buddy": "./Body",
                            "list": ["./Body", "Outside"], "number": 7}],
            "children": [{"name": "Body", "components": [{"type": "Spy", "label": "body", "target": "Outside"}]}]}])");
  // The template is inactive, which keeps it out of Find's reach and also makes the clone start
  // inactive, so its hooks wait for SetActive below.
  GameObject* original = Engine::get().roots().back();
  GameObject* clone = GameObject::Instantiate(*original, Vector3{1, 2, 3}, Quaternion::identity());
  clone->SetActive(true);
  Spy* s = clone->GetComponent<Spy>();
  GameObject* body = &clone->transform().Find("Body")->gameObject();
  EXPECT_EQ(clone->name, "Template(Clone)");
  EXPECT_EQ(clone->tag, "Car");
  EXPECT_EQ(clone->layer(), 3);
  EXPECT_EQ(s->number, 7);
  // Body is the clone's own child here. A reference that was copied without being remapped would
  // still point into the template and fail this check.
  EXPECT_EQ(s->target.get(), body);
  // The same path "./Body" gives `target` the object and `buddy` the Spy on it, so references to
  // components have to be remapped as well as those to objects.
  EXPECT_EQ(s->buddy.get(), body->GetComponent<Spy>());
  ASSERT_EQ(s->list.size(), 2u);
  EXPECT_EQ(s->list[0].get(), body);
  // Outside is not part of the copied tree, so the clone shares it with the template, both from a
  // list and from the child's setting below.
  EXPECT_EQ(s->list[1].get(), GameObject::Find("Outside"));
  EXPECT_EQ(body->GetComponent<Spy>()->target.get(), GameObject::Find("Outside"));
  EXPECT_EQ(clone->transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(Spy::joined(), "t.Awake t.OnEnable body.Awake body.OnEnable") << "the template stays asleep";
}

TEST_F(Lifecycle, SurvivorsOfASceneLoadKeepTheirStateOthersAreDestroyed) {
  load(R"([{"name": "Keeper", "components": [{"type": "Spy", "label": "keeper"}]},
           {"name": "Local", "components": [{"type": "Spy", "label": "local"}]}])");
  GameObject::DontDestroyOnLoad(GameObject::Find("Keeper"));
  Ref<Spy> keeper = spy("Keeper");
  Ref<Spy> local = spy("Local");
  // Changed after the load, so the value can only be there later if the object itself was kept,
  // not built again from the file.
  keeper->number = 42;
  frame();
  Spy::calls().clear();
  // The old scene is gone and the new one in place once the next frame has run.
  SceneManager::LoadScene("Other");
  frame();
  EXPECT_TRUE(keeper);
  EXPECT_EQ(keeper->number, 42);
  EXPECT_FALSE(local);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Other");
  EXPECT_NE(GameObject::Find("Fresh"), nullptr);
  // The keeper's absence from the log is part of the check: surviving a load neither disables nor
  // wakes it again.
  EXPECT_EQ(Spy::joined(), "local.OnDisable local.OnDestroy");
}

TEST_F(Lifecycle, ReparentingIntoAnInactiveParentDisables) {
  load(R"([{"name": "Off", "active": false},
           {"name": "A", "components": [{"type": "Spy", "label": "a"}], "position": [1, 0, 0]}])");
  GameObject* off = Engine::get().roots().front();
  // Moved away from the origin so that keeping the world pose and keeping the local one give
  // different numbers.
  off->transform().setLocalPosition({10, 0, 0});
  GameObject* a = GameObject::Find("A");
  Spy::calls().clear();
  // With true the world x of 1 is kept, so the local x becomes 1 - 10 = -9. Detaching with false
  // below keeps that -9 and makes it the world x. The inactive parent is what disables A, and
  // leaving it makes A active again.
  a->transform().SetParent(&off->transform(), true);
  EXPECT_EQ(Spy::joined(), "a.OnDisable");
  EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-5f) << "the world pose is kept";
  EXPECT_NEAR(a->transform().localPosition().x, -9.0f, 1e-5f);
  a->transform().SetParent(nullptr, false);
  EXPECT_NEAR(a->transform().position().x, -9.0f, 1e-5f) << "the local pose is kept";
  EXPECT_TRUE(a->activeInHierarchy());
}

// Switches behaviours on and off from its Update, as game code does mid-frame.
class Switcher final : public Behaviour {
  CA_COMPONENT(Switcher)
 public:
  std::string label;
  std::function<void()> onUpdate;
  // One log for all the behaviours defined here, including those that are not Switchers. It
  // outlives an engine, so the tests have to clear it.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
  void Update() override {
    calls().push_back(label);
    // The callback is taken out of the member before it is called, so it runs once only and later
    // frames just log the label.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

// Behaviours with some per-frame hooks of their own and the defaults for the
// rest; the middle one has its Update from its parent class.
class Updates : public Behaviour {
  CA_COMPONENT(Updates)
 public:
  std::string label;
  void Update() override { Switcher::calls().push_back(label + "u"); }
};
// Defines no Update itself, so a check of which hooks a behaviour has must look through its parent
// class too, or this one would never be called.
class InheritedUpdate final : public Updates {
  CA_COMPONENT(InheritedUpdate)
};
class FixedAndLate final : public Behaviour {
  CA_COMPONENT(FixedAndLate)
 public:
  std::string label;
  // The suffix tells the hooks apart in the joined log: f for the fixed one, l for the late one,
  // and u for the Update above.
  void FixedUpdate() override { Switcher::calls().push_back(label + "f"); }
  void LateUpdate() override { Switcher::calls().push_back(label + "l"); }
};

}  // namespace

// The anonymous namespace is closed around the registrations and opened again after them; the
// classes stay visible in the rest of the file. The schemas are empty because the tests set label
// and callback directly on the component and load nothing from a scene.
CA_REGISTER_COMPONENT(Switcher)
void Switcher::DeclareSchema(SchemaBuilder<Switcher>&) {}
CA_REGISTER_COMPONENT(Updates)
void Updates::DeclareSchema(SchemaBuilder<Updates>&) {}
CA_REGISTER_COMPONENT(InheritedUpdate)
void InheritedUpdate::DeclareSchema(SchemaBuilder<InheritedUpdate>&) {}
CA_REGISTER_COMPONENT(FixedAndLate)
void FixedAndLate::DeclareSchema(SchemaBuilder<FixedAndLate>&) {}

namespace {

// Updates run in creation order over the behaviours running at their turn:
// one switched off before its turn is skipped, one switched back on further
// down runs in the same pass and in its old place, one made or switched on
// behind the walk waits for the next frame, and a destroyed one never runs.
TEST(UpdateWalk, FollowsWhatHooksSwitchOnAndOffMidPass) {
  Engine engine;
  Switcher::calls().clear();
  std::vector<Switcher*> s;
  for (const char* label : {"a", "b", "c", "d", "e"}) {
    s.push_back(GameObject::Create(label)->AddComponent<Switcher>());
    s.back()->label = label;
  }
  // Runs one frame and joins the labels in the order of the calls, so that each letter stands for
  // one Update and a missing letter for a skipped one.
  auto frame = [&] {
    Switcher::calls().clear();
    engine.runFrame(1.0f / 60.0f);
    std::string out;
    for (const std::string& c : Switcher::calls()) out += c;
    return out;
  };
  EXPECT_EQ(frame(), "abcde");
  s[3]->setEnabled(false);
  EXPECT_EQ(frame(), "abce");
  // a switches d back on (it runs in its place) and c off; e switches a off and b back on.
  s[0]->onUpdate = [&] {
    // d comes after a in the walk, so it is reached in this same pass. c is also still ahead and
    // so loses its turn at once, which gives abde.
    s[3]->setEnabled(true);
    s[2]->setEnabled(false);
  };
  // a has had its turn by the time e runs, so switching it off shows only in the next frame, bde.
  s[4]->onUpdate = [&] { s[0]->setEnabled(false); };
  EXPECT_EQ(frame(), "abde");
  EXPECT_EQ(frame(), "bde");
  // b makes a new one and destroys e; c and a come back in their places.
  s[1]->onUpdate = [&] {
    // Made in the middle of the walk, f has had no Start yet, so it is left out of this pass and
    // appears in the next one, after the older behaviours.
    auto* f = GameObject::Create("f")->AddComponent<Switcher>();
    f->label = "f";
    // e is only marked here; it still gets its Update later in this pass and is gone in the next
    // frame.
    GameObject::Destroy(&s[4]->gameObject());
  };
  // c is enabled before a, yet the frame reads a first: the place in the walk follows creation,
  // not the order of enabling.
  s[2]->setEnabled(true);
  s[0]->setEnabled(true);
  EXPECT_EQ(frame(), "abcde") << "f waits for its Start, e goes at the frame's end";
  EXPECT_EQ(frame(), "abcdf");
  // Deactivating an object takes its behaviour off the walk until it comes back.
  s[1]->gameObject().SetActive(false);
  EXPECT_EQ(frame(), "acdf");
  s[1]->gameObject().SetActive(true);
  EXPECT_EQ(frame(), "abcdf");
}

// Each frame every hook of their own runs, frame after frame, whatever
// hooks the behaviours around it lack, also after being switched off and
// on, and after the list closed up behind a destroyed one.
TEST(UpdateWalk, CallsEveryHookABehaviourHasOfItsOwnEveryFrame) {
  Engine engine;
  auto* a = GameObject::Create("a")->AddComponent<Updates>();
  a->label = "a";
  auto* b = GameObject::Create("b")->AddComponent<FixedAndLate>();
  b->label = "b";
  auto* c = GameObject::Create("c")->AddComponent<InheritedUpdate>();
  c->label = "c";
  GameObject::Create("d")->AddComponent<Switcher>()->label = "d";
  auto frame = [&] {
    Switcher::calls().clear();
    // A frame of 1/60 s is shorter than the fixed step and could pass without one, and the f calls
    // would then come and go.
    engine.runFrame(0.02f);  // one fixed step
    std::string out;
    for (const std::string& call : Switcher::calls()) out += call;
    return out;
  };
  // Reads as bf, then au, cu and d, then bl: the fixed hook runs before all the Updates and the
  // late one after them. Running three frames shows that no hook is dropped after its first call.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), "bfaucudbl") << "frame " << i;
  b->setEnabled(false);
  // Switching b off takes away both of its hooks, the fixed and the late one.
  EXPECT_EQ(frame(), "aucud");
  b->setEnabled(true);
  a->setEnabled(false);
  EXPECT_EQ(frame(), "bfcudbl");
  GameObject::Destroy(GameObject::Find("d"));
  // Its result is not checked, since d is still there until this frame ends. a is switched off
  // while the list closes up, so the frames that follow also show that a disabled behaviour keeps
  // its place ahead of c.
  frame();  // d goes, and the list closes up
  a->setEnabled(true);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(frame(), "bfaucubl") << "frame " << i;
}

}  // namespace
