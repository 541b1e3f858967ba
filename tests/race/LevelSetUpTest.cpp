// Level set-up: which level a mode and number turn on, the opponents'
// start, the mega textures, and the intro cameras.
#include <set>

#include "drive/AiCarController.h"
#include "engine/base/Log.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

// Loads the race scene for a mode and a level number, then checks which level is switched on, how
// the opponents start and which textures the mega materials carry. These tests go through Load,
// which replaces the engine, so anything taken from a scene must be fetched again after the next
// Load. The camera test loads no scene: it builds a bare engine and a Level by hand and steps the
// frames itself.
class LevelSetUpTest : public RaceWorld {};

TEST_F(LevelSetUpTest, ModeAndNumberChooseTheOneLevelToActivate) {
  struct Case {
    Mode mode;
    int level;
    const char* active;
  };
  const std::vector<std::string> all = {"Flat", "Timed", "Survival", "Laps", "Story", "Origin", "Mega1", "Mega2", "Free"};
  // LEVEL 4 and FREE 4 share a number but expect Laps and Free, so the mode decides before the
  // number does.
  for (Case c : {Case{Mode::LEVEL, 1, "Flat"}, Case{Mode::LEVEL, 4, "Laps"}, Case{Mode::MEGA, 1, "Mega1"},
                 Case{Mode::MEGA, 2, "Mega2"}, Case{Mode::FREE, 4, "Free"}}) {
    SCOPED_TRACE(std::string(c.active) + " " + std::to_string(c.level));
    Load(c.mode, c.level);
    // Checked both ways: the chosen level must be on and each other one off.
    for (const std::string& name : all) EXPECT_EQ(Active(name), name == c.active) << name;
    EXPECT_EQ(LevelsManager::instance.get(), Obj("Race").GetComponent<LevelsManager>());
  }
}

TEST_F(LevelSetUpTest, ALevelNumberBeyondTheListIsLoggedAndActivatesNothing) {
  LogCapture log;
  Load(Mode::LEVEL, 7);
  EXPECT_TRUE(log.contains("error: LevelsManager: no level 7 in Levels"));
  for (const char* name : {"Flat", "Timed", "Survival", "Laps", "Story", "Origin"}) EXPECT_FALSE(Active(name)) << name;
  Run(0.1f);  // the rest of the scene keeps running
}

TEST_F(LevelSetUpTest, OpponentsStartSwitchedOffOnlyWhenTheStoreExists) {
  Load(Mode::LEVEL, 4, /*store=*/true);
  // record() reads through the store's Instance, so it belongs after a Load with the store.
  EXPECT_EQ(record().CurrentMode, 1);
  EXPECT_FALSE(Active("Opponent"));
  Load(Mode::LEVEL, 4, /*store=*/false);
  EXPECT_TRUE(Active("Opponent"));
}

TEST_F(LevelSetUpTest, MegaModeDrawsOneTexturePairEachLoadAndOtherModesUseTheFirstBase) {
  std::set<std::string> seen;
  // The seeds are fixed, so the same draws come up on every run.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    Load(Mode::MEGA, 1, false, seed);
    Frame();
    LevelsManager& m = *LevelsManager::instance;
    std::string main = m.megaMaterial->mainTexture.name(), base = m.megaBaseMaterial->mainTexture.name();
    // Entry i of the base list goes with entry i of the main list.
    int i = main == "White" ? 0 : main == "Black" ? 1 : 2;
    EXPECT_EQ(base, m.megaBaseTextures[i].name());
    seen.insert(main);
  }
  EXPECT_EQ(seen.size(), 3u);

  Load(Mode::LEVEL, 1);
  Frame();
  LevelsManager& m = *LevelsManager::instance;
  EXPECT_EQ(m.megaBaseMaterial->mainTexture.name(), "Black");
  EXPECT_FALSE(m.megaMaterial->mainTexture) << "left alone outside MEGA";
}

TEST_F(LevelSetUpTest, DeActiveCamerasSendsTheOpponentsOffOneAndAHalfSecondsApart) {
  engine = std::make_unique<Engine>();
  GameObject* levelObject = GameObject::Create("Level");
  auto* level = levelObject->AddComponent<Level>();
  std::vector<AiCarController*> cars;
  for (int i = 0; i < 4; ++i) {
    auto* car = GameObject::Create("Opponent" + std::to_string(i))->AddComponent<AiCarController>();
    // Only the component is disabled; the object stays active, which the last check relies on.
    car->setEnabled(false);
    cars.push_back(car);
    level->smartCarList.emplace_back(car);
  }
  for (const char* name : {"CamA", "CamB"}) level->CamerasList.emplace_back(GameObject::Create(name));

  // Cameras are numbered from 1 here: 2 shows CamB at index 1.
  level->ActiveCamera(2);
  EXPECT_FALSE(level->CamerasList[0]->activeSelf());
  EXPECT_TRUE(level->CamerasList[1]->activeSelf());

  level->DeActiveCameras();
  EXPECT_FALSE(level->CamerasList[1]->activeSelf());
  auto switchedOn = [&] {
    int n = 0;
    for (auto* c : cars) n += c->enabled();
    return n;
  };
  std::vector<float> when;
  // 400 frames of 0.02 s make 8 s, enough for the last car at about 4.5 s, and they end the loop
  // if a car never starts.
  for (int frame = 0; frame < 400 && when.size() < 4; ++frame) {
    int before = switchedOn();
    engine->runFrame(0.02f);
    // One time is noted per frame, so two cars starting together would leave fewer than four
    // entries.
    if (switchedOn() > before) when.push_back(Time::time);
  }
  ASSERT_EQ(when.size(), 4u);
  // The cars are due at 0.02, 1.52, 3.02 and 4.52 s, give or take about one frame.
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(when[j], 0.02f + j * 1.5f, 0.021f) << j;
  for (auto* c : cars) EXPECT_TRUE(c->gameObject().activeSelf()) << "objects stay as they were";
}

}  // namespace
