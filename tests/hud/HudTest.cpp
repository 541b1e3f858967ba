// The HUD's own state: health and its bar, the run flags at creation, the
// MEGA-hidden buttons, the best air time, the add-time prompt and the camera tutorial.
#include "drive/ChaseCamera.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

// Calls the HUD directly on a loaded race scene and reads the outcome back from its labels, bars
// and objects. Each test that needs a scene loads its own, and steps a frame first where it works
// with the car or the camera. State that outlives a scene, such as the run flags and the saved
// record, is set before a load to see what the new scene makes of it.
class HudTest : public RaceWorld {};

TEST_F(HudTest, HealsStopAtFullHealthAndStillCountAfterTheRunEnded) {
  Load(Mode::LEVEL, 1);
  Hud().currentHealth = 90;
  // 90 + 30 would be 120; the heal is cut off at 100.
  Hud().AddHealth(30);
  EXPECT_FLOAT_EQ(Hud().currentHealth, 100);
  for (int hit = 0; hit < 5; ++hit) Hud().doDamage();
  ASSERT_TRUE(MConstants::isGameOver);
  Hud().AddHealth(30);
  // Five hits left 0, so the heal gives 0 + 30 even though the run is over.
  EXPECT_FLOAT_EQ(Hud().currentHealth, 30);
  EXPECT_FLOAT_EQ(Obj("HUD/Health").GetComponent<Image>()->fillAmount, 0.3f);
}

TEST_F(HudTest, ANewRaceSceneStartsWithTheRunFlagsClear) {
  MConstants::isPlayerWin = MConstants::isGameOver = true;
  Load(Mode::LEVEL, 1);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_FLOAT_EQ(Obj("HUD/Health").GetComponent<Image>()->fillAmount, 1);
}

TEST_F(HudTest, MegaModeHidesTheListedButtonsAndOtherModesLeaveThem) {
  for (Mode mode : {Mode::MEGA, Mode::LEVEL, Mode::FREE}) {
    Load(mode, 1);
    EXPECT_EQ(Active("HUD/MegaHidden"), mode != Mode::MEGA);
  }
}

TEST_F(HudTest, TheBestAirTimeShowsAsAWholeNumberWhenTheStoreExists) {
  Load(Mode::LEVEL, 1, /*store=*/true);
  record().BestAirTime = 12;
  // The record must be saved before the next load, which reads it from storage.
  PlayerDataController::Instance->Save();
  Load(Mode::LEVEL, 1, /*store=*/true);  // a new start reads the saved record
  EXPECT_EQ(Obj("HUD/BestAirTime").GetComponent<Text>()->text, "12");
  Load(Mode::LEVEL, 1, /*store=*/false);
  EXPECT_EQ(Obj("HUD/BestAirTime").GetComponent<Text>()->text, "as the scene has it");
}

TEST_F(HudTest, FloatsShowInTheirShortestForm) {
  EXPECT_EQ(HudMenuManager::FloatText(12), "12");
  EXPECT_EQ(HudMenuManager::FloatText(0), "0");
  EXPECT_EQ(HudMenuManager::FloatText(12.5f), "12.5");
  // Plain notation is required here: the shortest form by character count would be 1e+05.
  EXPECT_EQ(HudMenuManager::FloatText(100000), "100000");
}

TEST_F(HudTest, AddTimeGivesTwentySecondsAndHidesThePrompt) {
  Load(Mode::LEVEL, 2);
  Frame();
  Obj("HUD/AddTime").SetActive(true);
  float budget = MConstants::AdditionalTime;
  Hud().AddTime();
  // Compared with the budget read beforehand, so the check holds whatever the level allows.
  EXPECT_FLOAT_EQ(MConstants::AdditionalTime, budget + 20);
  EXPECT_FALSE(Active("HUD/AddTime"));
}

TEST_F(HudTest, TheOrbitViewShowsTheCameraTutorialInTheFirstTwoLevelsOnly) {
  for (int level : {1, 2, 3}) {
    Load(Mode::LEVEL, level);
    Frame();
    ChaseCamera::instance->ChangeView();  // to the orbit view
    EXPECT_EQ(Active("HUD/CameraTutorial"), level <= 2) << level;
  }
}

TEST_F(HudTest, FreezingWithoutAPlayerCarDoesNothing) {
  Load(Mode::LEVEL, 1);
  Frame();
  // The test can still reach the inactive car to inspect it, but the HUD must not freeze it.
  PlayerCar().SetActive(false);
  Hud().FreezVehicle();
  EXPECT_FALSE(Body(PlayerCar()).isKinematic());
}

}  // namespace
