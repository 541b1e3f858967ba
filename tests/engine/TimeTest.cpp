// Fixed steps, time scale, invocations by name and coroutines, all in game time.
#include <gtest/gtest.h>

#include <memory>

#include "Spy.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

// Counts its routine's steps: one after a 1 s wait, then one per frame.
class Waiter : public Behaviour {
  CA_COMPONENT(Waiter)
 public:
  int steps = 0;
  bool finished = false;
  // Each kind of wait is followed by one step, so the value of steps tells where the routine
  // stands: 0 in the scaled wait, 1 until the next frame, 2 in the real-time wait, 3 when
  // finished.
  Coroutine Run() {
    co_await WaitForSeconds{1.0f};
    ++steps;
    co_await NextFrame{};
    ++steps;
    co_await WaitForSecondsRealtime{1.0f};
    ++steps;
    finished = true;
  }
};

}  // namespace

CA_REGISTER_COMPONENT(Waiter)
void Waiter::DeclareSchema(SchemaBuilder<Waiter>&) {}

namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Spy::calls().clear();
    content.scene("A", R"({"objects": [{"name": "S", "components": [{"type": "Spy", "label": "s"}]}]})");
    content.scene("B", R"({"objects": [{"name": "Other"}]})");
    engine = std::make_unique<Engine>(Engine::Settings{content.dir()});
    engine->scenes().loadNow("A");
    // This frame gets Start and the first Update out of the way before the list is cleared. It
    // also means game time stands at 1/60 s when a test begins, which the checks on Time::time add
    // in.
    engine->runFrame(1.0f / 60);
    spy = GameObject::Find("S")->GetComponent<Spy>();
    Spy::calls().clear();
  }
  int pings() const { return static_cast<int>(std::count(Spy::calls().begin(), Spy::calls().end(), "s.Ping")); }

  TempContent content;
  std::unique_ptr<Engine> engine;
  Spy* spy = nullptr;
};

TEST_F(TimeTest, FixedStepsComeFromScaledTime) {
  struct Case {
    float scale;
    int expectedSteps;
  };
  // With steps of 0.02 s, one second at full scale gives 50 steps, half scale 25 and zero scale
  // none. One step of tolerance allows for time left over between frames.
  for (Case c : {Case{1.0f, 50}, Case{0.5f, 25}, Case{0.0f, 0}}) {
    Time::timeScale = c.scale;
    int before = spy->fixedUpdates;
    engine->runFor(1.0f);
    EXPECT_NEAR(spy->fixedUpdates - before, c.expectedSteps, 1) << "time scale " << c.scale;
  }
}

TEST_F(TimeTest, ASlowFrameRunsAtMostTheCappedNumberOfSteps) {
  int before = spy->fixedUpdates;
  // Unclamped, 5 s would be 250 steps of 0.02 s. The test allows 8 at most.
  engine->runFrame(5.0f);  // clamped to maximumDeltaTime, then capped
  EXPECT_LE(spy->fixedUpdates - before, 8);
  EXPECT_NEAR(Time::deltaTime, Time::maximumDeltaTime, 1e-6f);
}

TEST_F(TimeTest, InvokeFiresOnceAfterItsDelayInGameTime) {
  spy->Invoke("Ping", 14.0f);
  engine->runFor(13.9f);
  EXPECT_EQ(pings(), 0);
  EXPECT_TRUE(spy->IsInvoking("Ping"));
  // Brings the total to 14.1 s, just past the delay of 14.
  engine->runFor(0.2f);
  EXPECT_EQ(pings(), 1);
  engine->runFor(5.0f);
  EXPECT_EQ(pings(), 1);
}

TEST_F(TimeTest, InvokeStretchesWithTheTimeScale) {
  Time::timeScale = 0.001f;
  spy->Invoke("Ping", 14.0f);
  engine->runFor(20.0f);
  EXPECT_EQ(pings(), 0);
  // 20 s times 0.001 is 0.020 s, on top of the 1/60 s that SetUp used.
  EXPECT_NEAR(Time::time, 1.0f / 60 + 0.020f, 1e-4f) << "20 s at a thousandth of the speed";
  Time::timeScale = 1.0f;
  // Game time since the Invoke is now 0.02 + 14 s, just over the delay. A timer running on real
  // time would have fired during the 20 s above.
  engine->runFor(14.0f);
  EXPECT_EQ(pings(), 1);
}

TEST_F(TimeTest, InvokeRepeatingAndCancel) {
  spy->InvokeRepeating("Ping", 0.5f, 1.0f);
  // Stops between the third call at 2.5 s and the fourth, due at 3.5 s.
  engine->runFor(3.05f);
  EXPECT_EQ(pings(), 3);  // 0.5, 1.5, 2.5
  spy->CancelInvoke("Ping");
  engine->runFor(3.0f);
  EXPECT_EQ(pings(), 3);
}

TEST_F(TimeTest, InvocationsSurviveDeactivationAndDieWithTheScene) {
  spy->Invoke("Ping", 1.0f);
  spy->gameObject().SetActive(false);
  engine->runFor(1.1f);
  EXPECT_EQ(pings(), 1);
  spy->gameObject().SetActive(true);
  // This one is still pending when scene B replaces the object. The count has to stay at 1 and the
  // queue has to be empty, so the entry is really dropped and not merely skipped.
  spy->Invoke("Ping", 1.0f);
  SceneManager::LoadScene("B");
  engine->runFor(2.0f);
  EXPECT_EQ(pings(), 1);
  EXPECT_EQ(engine->invocations().count(), 0u);
}

TEST_F(TimeTest, InvokingAnUnknownOperationIsLogged) {
  LogCapture log;
  // The name is checked when Invoke is called: the log has the error before any frame runs.
  spy->Invoke("NoSuchThing", 1.0f);
  EXPECT_TRUE(log.contains("error: Invoke: Spy has no operation \"NoSuchThing\""));
}

TEST_F(TimeTest, CoroutinesWaitInScaledTimeThenFramesThenRealTime) {
  Waiter* w = GameObject::Find("S")->AddComponent<Waiter>();
  w->StartCoroutine(w->Run());
  Time::timeScale = 0.5f;
  // 1.9 s at half speed is 0.95 s of game time, just short of the wait.
  engine->runFor(1.9f);
  EXPECT_EQ(w->steps, 0) << "1 s of game time takes 2 s at half speed";
  // Steps frame by frame up to the exact frame in which the wait ends, because the next check
  // needs precisely one more frame. The limit of 20 stops a routine that never wakes.
  for (int i = 0; i < 20 && w->steps == 0; ++i) engine->runFrame(1.0f / 60);
  EXPECT_EQ(w->steps, 1);
  EXPECT_NEAR(Time::time, 1.0f / 60 + 1.0f, 0.01f);
  engine->runFrame(1.0f / 60);
  EXPECT_EQ(w->steps, 2);
  Time::timeScale = 0.001f;
  // Only about 0.001 s of game time passes here, so the last wait can end only by real time.
  engine->runFor(1.05f);
  EXPECT_TRUE(w->finished) << "a real-time wait ignores the scale";
  EXPECT_EQ(engine->coroutines().count(), 0u);
}

TEST_F(TimeTest, DeactivationStopsCoroutinesButDisablingDoesNot) {
  Waiter* w = GameObject::Find("S")->AddComponent<Waiter>();
  w->StartCoroutine(w->Run());
  w->setEnabled(false);
  // Long enough for the one-second wait and the frame after it, which leaves the routine inside
  // its real-time wait.
  engine->runFor(1.1f);
  EXPECT_EQ(w->steps, 2) << "a disabled behaviour's routine goes on";
  w->gameObject().SetActive(false);
  w->gameObject().SetActive(true);
  // Two seconds would be enough for the remaining wait, so steps staying at 2 shows that
  // reactivating the object does not resume a stopped routine.
  engine->runFor(2.0f);
  EXPECT_EQ(w->steps, 2);
  EXPECT_FALSE(w->finished);
  EXPECT_EQ(engine->coroutines().count(), 0u);
}

TEST_F(TimeTest, CoroutinesDieWithTheScene) {
  Waiter* w = GameObject::Find("S")->AddComponent<Waiter>();
  w->StartCoroutine(w->Run());
  SceneManager::LoadScene("B");
  engine->runFor(3.0f);
  // No pointer to the Waiter is used after the load, since it went with scene A. Only the engine's
  // own count is read.
  EXPECT_EQ(engine->coroutines().count(), 0u);
}

TEST_F(TimeTest, MessagesByNameCarryAnOptionalArgument) {
  LogCapture log;
  GameObject& s = spy->gameObject();
  s.SendMessage("Ping");
  s.SendMessage("Say", std::string("hello world"));
  s.SendMessage("Count", std::string("12"));
  // The text argument is converted to the type the operation takes. "12" becomes an int for Count,
  // while "twelve" cannot, so the error is logged and Count is not called.
  s.SendMessage("Count", std::string("twelve"));
  s.SendMessage("Nobody");
  // Five messages give three calls: the bad argument and the unknown name leave no trace here,
  // only in the log.
  EXPECT_EQ(Spy::joined(), "s.Ping s.Say(hello world) s.Count(12)");
  EXPECT_TRUE(log.contains("expected a number as the argument, got \"twelve\""));
  EXPECT_TRUE(log.contains("warning: SendMessage Nobody has no receiver on \"S\""));
}

}  // namespace
