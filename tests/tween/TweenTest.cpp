// Tweens: moves and scales over game time, easing, delays, completion by name.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace ca;

namespace {

// Sends itself back where it came from when a move ends, as a punch does.
class Bouncer : public Behaviour {
  CA_COMPONENT(Bouncer)
 public:
  int arrivals = 0;
  Vector3 arrivedAt;
  void Arrived() {
    ++arrivals;
    arrivedAt = transform().position();
    // Only the first arrival starts a move back, and that move ends in Arrived as well. Without
    // the condition each arrival would start another move and the tweens would never run out.
    if (arrivals == 1) Tween::MoveTo(gameObject(), Vector3{0, 0, 0}, 1.0f, EaseType::linear, 0, "Arrived");
  }
};

}  // namespace

// A tween names its completion by a string, so the method has to be listed in the schema under the
// same name, "Arrived", to be found.
CA_REGISTER_COMPONENT(Bouncer)
void Bouncer::DeclareSchema(SchemaBuilder<Bouncer>& s) { s.op("Arrived", &Bouncer::Arrived); }

namespace {

constexpr float kFrame = 1.0f / 60;

class TweenTest : public ::testing::Test {
 protected:
  // Declared before the objects, because members are initialised in this order and the engine has
  // to exist when GameObject::Create runs.
  Engine engine;
  GameObject* box = GameObject::Create("Box");
  GameObject* goal = GameObject::Create("Goal");
};

TEST_F(TweenTest, MoveToFollowsTheCurveAfterTheDelayAndCallsItsCompletionOnce) {
  goal->transform().setPosition({10, 0, 0});
  Bouncer* b = box->AddComponent<Bouncer>();
  Tween::MoveTo(*box, goal->transform(), 2.0f, EaseType::linear, 0.5f, "Arrived");
  goal->transform().setPosition({99, 0, 0});  // the goal is taken when asked
  engine.runFor(0.5f);
  EXPECT_NEAR(box->transform().position().x, 0.0f, 0.2f) << "still waiting out the delay";
  engine.runFor(1.0f);
  EXPECT_NEAR(box->transform().position().x, 5.0f, 0.2f) << "half way, linearly";
  // The clock stands at 1.5 s before this run and at 2.6 s after it. The move ends at 0.5 + 2 =
  // 2.5 s, and the spare 0.1 s absorbs frame rounding. The way back takes 1 s more, within the 1.2
  // s run below.
  engine.runFor(1.1f);
  EXPECT_EQ(b->arrivals, 1);
  EXPECT_EQ(b->arrivedAt, (Vector3{10, 0, 0})) << "arrives exactly on the goal";
  engine.runFor(1.2f);
  EXPECT_EQ(b->arrivals, 2) << "the completion's own move runs and completes";
  EXPECT_EQ(box->transform().position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(Tween::Count(*box), 0);
}

TEST_F(TweenTest, EasingShapesTheMoveBetweenExactEnds) {
  for (EaseType ease : {EaseType::easeInQuad, EaseType::easeOutQuad, EaseType::easeInOutExpo}) {
    // The ends must be exact for each curve. The usual exponential formula gives about 0.0005 at
    // 0, half of 2^-10, which would make a move start with a small jump.
    EXPECT_FLOAT_EQ(Ease(ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Ease(ease, 1.0f), 1.0f);
  }
  EXPECT_LT(Ease(EaseType::easeInQuad, 0.5f), 0.5f);
  EXPECT_GT(Ease(EaseType::easeOutQuad, 0.5f), 0.5f);
  EXPECT_NEAR(Ease(EaseType::easeInOutExpo, 0.5f), 0.5f, 1e-3f);
  EXPECT_LT(Ease(EaseType::easeInOutExpo, 0.2f), 0.05f);
}

TEST_F(TweenTest, TweensStretchWithTheTimeScaleAndPauseWhileInactive) {
  Tween::MoveTo(*box, Vector3{0, 4, 0}, 1.0f, EaseType::linear);
  Time::timeScale = 0.5f;
  // One second at half speed is 0.5 s of the tween, so half of the 4 units. The second spent
  // inactive must add nothing, or the move would already be finished.
  engine.runFor(1.0f);
  EXPECT_NEAR(box->transform().position().y, 2.0f, 0.1f);
  box->SetActive(false);
  engine.runFor(1.0f);
  EXPECT_NEAR(box->transform().position().y, 2.0f, 0.1f);
  box->SetActive(true);
  engine.runFor(1.1f);
  EXPECT_FLOAT_EQ(box->transform().position().y, 4.0f);
}

TEST_F(TweenTest, ScaleFromStartsAtOnceAndGrowsBackToTheSetScaleEvenWhenAskedTwice) {
  box->transform().setLocalScale({2, 3, 4});
  Tween::ScaleFrom(*box, Vector3{0, 0, 4}, 1.0f, EaseType::easeInOutExpo);
  EXPECT_EQ(box->transform().localScale(), (Vector3{0, 0, 4}));
  engine.runFor(0.5f);
  // Asked again half way, when the box stands at about (1, 1.5, 4). If that passing size were
  // taken as the goal, the box would stay small; the goal must remain the scale from before the
  // first call.
  Tween::ScaleFrom(*box, Vector3{0, 0, 4}, 1.0f, EaseType::easeInOutExpo);
  engine.runFor(1.1f);
  EXPECT_EQ(box->transform().localScale(), (Vector3{2, 3, 4}));
  EXPECT_EQ(Tween::Count(*box), 0);
}

TEST_F(TweenTest, ATweenDiesWithItsObject) {
  Tween::MoveTo(*box, Vector3{0, 4, 0}, 1.0f, EaseType::linear, 0, "Arrived");
  // Destroyed with the move still running and a completion still due, so the tween must be dropped
  // along with the box.
  GameObject::Destroy(box);
  engine.runFor(2.0f);  // nothing to move, nothing to call: the sanitizers watch
  SUCCEED();
}

}  // namespace
