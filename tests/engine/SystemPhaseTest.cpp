// Engine systems run by the phases of a frame and, within a phase, by rank,
// whatever order they were added or made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

// Shared by all the recorders below. Each test clears it just before the step it examines.
std::vector<std::string> calls;

// Writes "name.phase" for each phase it is called in. The rank is set at construction, so a test
// can choose where a recorder stands.
struct Recorder final : EngineSystem {
  Recorder(std::string n, int r) : name(std::move(n)), order(r) {}
  int rank() const override { return order; }
  void frameStart() override { calls.push_back(name + ".frameStart"); }
  void startsDone() override { calls.push_back(name + ".startsDone"); }
  void fixedStep(float) override { calls.push_back(name + ".fixedStep"); }
  void late() override { calls.push_back(name + ".late"); }
  void render() override { calls.push_back(name + ".render"); }
  void sceneUnloading(int) override { calls.push_back(name + ".sceneUnloading"); }
  std::string name;
  int order;
};

std::string Joined() {
  std::string out;
  for (const std::string& c : calls) out += (out.empty() ? "" : " ") + c;
  return out;
}

TEST(SystemPhases, AFrameCallsEachPhaseInOrderAndSystemsByRank) {
  TempContent content;
  content.scene("A", R"({"objects": [{"name": "Thing"}]})");
  Engine engine{Engine::Settings{content.dir()}};
  Recorder audio{"audio", SystemRank::Audio}, devices{"devices", SystemRank::Devices}, script{"script", SystemRank::Script};
  engine.addSystem(&audio);  // added last-ranked first
  engine.addSystem(&script);
  engine.addSystem(&devices);
  calls.clear();
  // The step lasts 0.02 s, so fixedStep shows up once for each system. A longer frame could repeat
  // it and break the comparison.
  engine.runFrame(0.02f);  // exactly one fixed step
  EXPECT_EQ(Joined(),
            "devices.frameStart script.frameStart audio.frameStart "
            "devices.startsDone script.startsDone audio.startsDone "
            "devices.fixedStep script.fixedStep audio.fixedStep "
            "devices.late script.late audio.late "
            "devices.render script.render audio.render");

  calls.clear();
  engine.scenes().loadNow("A");
  // The systems are told of an unloading even though the test loaded no scene before this one, and
  // no frame is needed for it.
  EXPECT_EQ(Joined(), "devices.sceneUnloading script.sceneUnloading audio.sceneUnloading");

  engine.removeSystem(&script);
  calls.clear();
  // With no time passing there is no fixed step, so that phase is missing from the list while all
  // the others still run.
  engine.runFrame(0);
  EXPECT_EQ(Joined(),
            "devices.frameStart audio.frameStart devices.startsDone audio.startsDone devices.late audio.late "
            "devices.render audio.render");
  // Systems are registered by address, and these locals are destroyed before the engine, so they
  // are taken out first.
  engine.removeSystem(&devices);
  engine.removeSystem(&audio);
}

TEST(SystemPhases, EqualRanksKeepTheOrderTheyWereAddedIn) {
  Engine engine;
  // "before" is added last but has rank 5 against 10, so it runs first. The two with equal rank
  // can then be told apart only by the order of adding.
  Recorder first{"first", 10}, second{"second", 10}, before{"before", 5};
  engine.addSystem(&first);
  engine.addSystem(&second);
  engine.addSystem(&before);
  calls.clear();
  engine.runFrame(0);
  EXPECT_EQ(Joined(),
            "before.frameStart first.frameStart second.frameStart before.startsDone first.startsDone second.startsDone "
            "before.late first.late second.late before.render first.render second.render");
  for (Recorder* r : {&first, &second, &before}) engine.removeSystem(r);
}

// A system that adds another while its phase runs: the new one still runs in that phase.
struct Starter final : EngineSystem {
  int rank() const override { return SystemRank::Devices; }
  void frameStart() override {
    calls.push_back("starter.frameStart");
    // frameStart comes every frame, so the flag keeps the same system from being added twice.
    if (!added) {
      added = true;
      Engine::get().addSystem(&late);
    }
  }
  // Its rank places it after the Devices rank of its owner, so when it is added its turn in the
  // running phase is still to come.
  Recorder late{"added", SystemRank::Audio};
  bool added = false;
};

TEST(SystemPhases, ASystemAddedDuringAPhaseRunsInThatPhase) {
  Engine engine;
  Starter starter;
  engine.addSystem(&starter);
  calls.clear();
  engine.runFrame(0);
  // Starter overrides only frameStart, so the remaining entries all come from the added system,
  // which has already taken part in the very phase that added it.
  EXPECT_EQ(Joined(), "starter.frameStart added.frameStart added.startsDone added.late added.render");
  // The added system is a member of starter, so both have to be removed before starter goes out of
  // scope.
  engine.removeSystem(&starter.late);
  engine.removeSystem(&starter);
}

TEST(SystemPhases, TheEnginesOwnSystemsStandByRankWhicheverIsMadeFirst) {
  Engine engine;
  // Physics is made first but has to stand second. A list kept in order of creation would give the
  // opposite result.
  PhysicsWorld& physics = PhysicsWorld::Get();  // made before the tweens
  TweenRunner& tweens = Systems::get().owned<TweenRunner>();
  const std::vector<EngineSystem*>& order = Systems::get().inOrder();
  // ASSERT stops the test on a wrong size, so the indexing below cannot run past the end.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &tweens);
  EXPECT_EQ(order[1], &physics);
}

}  // namespace
