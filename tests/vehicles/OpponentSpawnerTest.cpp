// Opponent spawners on a course: each puts its own computer-driven car at its place.
#include <gtest/gtest.h>

#include <set>

#include "drive/AiCarController.h"
#include "drive/WaypointsContainer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "vehicles/EnemySelfCreater.h"

using namespace ca;

namespace {

// Sets up three car templates and two paths. A test places spawners with spawner(), runs a frame
// to let them work, and then looks at the cars that opponents() finds.
class OpponentSpawners : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<AiCarController*> templates;
  WaypointsContainer* pathA = nullptr;
  WaypointsContainer* pathB = nullptr;

  void SetUp() override {
    auto* holder = GameObject::Create("OpponentTemplates");
    // The holder is inactive, and so are the templates under it. This keeps them out of
    // opponents(), where the first test expects two cars although three templates exist.
    holder->SetActive(false);
    for (const char* name : {"Purple", "Teal", "Silver"}) {
      auto* t = GameObject::Create(name);
      t->transform().SetParent(&holder->transform(), false);
      templates.push_back(t->AddComponent<AiCarController>());
    }
    pathA = GameObject::Create("PathA")->AddComponent<WaypointsContainer>();
    pathB = GameObject::Create("PathB")->AddComponent<WaypointsContainer>();
  }
  // Nothing is spawned here: the cars appear in the next runFrame, so a test may still change the
  // template list or the path before that.
  EnemySelfCreater* spawner(const char* name, Vector3 at, float yaw, WaypointsContainer* path) {
    auto* o = GameObject::Create(name);
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(Quaternion::Euler(0, yaw, 0));
    auto* s = o->AddComponent<EnemySelfCreater>();
    for (AiCarController* t : templates) s->eneyVehicle.push_back(t);
    s->waypointsContainer = path;
    return s;
  }
  // The live opponents, by the spawner they stand on.
  std::vector<AiCarController*> opponents() { return GameObject::FindObjectsOfType<AiCarController>(); }
};

TEST_F(OpponentSpawners, TwoSpawnersMakeTwoIndependentOpponentsEachAtItsOwnPlaceOnItsOwnPath) {
  Random::InitState(3);
  spawner("Spawner1", {10, 0, -10}, 0, pathA);
  spawner("Spawner2", {-10, 0.5f, -18}, 90, pathB);
  engine.runFrame(0.02f);
  std::vector<AiCarController*> live = opponents();
  ASSERT_EQ(live.size(), 2u);
  // The order of the search result is not relied on. The sign of x tells the cars apart, as the
  // spawners stand at 10 and -10.
  AiCarController* first = live[0]->transform().position().x > 0 ? live[0] : live[1];
  AiCarController* second = first == live[0] ? live[1] : live[0];
  EXPECT_EQ(first->transform().position(), (Vector3{10, 1, -10})) << "one unit above the spawner";
  EXPECT_EQ(second->transform().position(), (Vector3{-10, 1.5f, -18}));
  EXPECT_NEAR(second->transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(first->waypointsContainer.get(), pathA);
  EXPECT_EQ(second->waypointsContainer.get(), pathB);
  for (AiCarController* t : templates) EXPECT_EQ(t->waypointsContainer.get(), nullptr) << "the templates stay as they were";
  // Independent: one opponent's lap count is its own.
  first->currentLap = 3;
  EXPECT_EQ(second->currentLap, 1);
}

TEST_F(OpponentSpawners, EachSpawnerDrawsItsOwnTemplate) {
  std::set<std::pair<std::string, std::string>> pairs;
  for (uint32_t seed = 0; seed < 12; ++seed) {
    // The cars of the last round must be gone before the next draw, and the frame after this loop
    // lets the destruction take effect.
    for (AiCarController* o : opponents()) GameObject::Destroy(&o->gameObject());
    engine.runFrame(0.02f);
    Random::InitState(seed);
    auto* a = spawner("A", {5, 0, 0}, 0, pathA);
    auto* b = spawner("B", {-5, 0, 0}, 0, pathA);
    engine.runFrame(0.02f);
    std::string left, right;
    // Spawner A stands at x = 5, so its car's name goes to left, and B's goes to right.
    for (AiCarController* o : opponents()) (o->transform().position().x > 0 ? left : right) = o->gameObject().name;
    pairs.insert({left, right});
    GameObject::Destroy(&a->gameObject());
    GameObject::Destroy(&b->gameObject());
  }
  // With three templates, a second draw that followed from the first could give at most three
  // different pairs. A fourth pair shows that the second draw varies for the same first one; nine
  // are possible.
  EXPECT_GT(pairs.size(), 3u) << "the two draws are not tied together";
}

TEST_F(OpponentSpawners, ASpawnerWithoutTemplatesSaysSoAndMakesNothing) {
  auto* s = spawner("Empty", {}, 0, pathA);
  // spawner() has filled the list, so it is emptied again before the frame in which the spawner
  // reads it.
  s->eneyVehicle.clear();
  LogCapture log;
  engine.runFrame(0.02f);
  EXPECT_TRUE(log.contains("has no opponent templates"));
  EXPECT_TRUE(opponents().empty());
}

}  // namespace
