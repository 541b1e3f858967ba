// The treasure box as the scenes place it: one box kept from the menu
// scene, opened by the ad box through the native side and filled by taps.
#include "ads/ADManager.h"
#include "ads/AutoAdSettings.h"
#include "ads/TreasureBox.h"
#include "ads/TreasureBoxManager.h"
#include "engine/input/Taps.h"
#include "hud/RealRace.h"

using namespace ca;

namespace {

class TreasureBoxScene : public RealRace {};

TEST_F(TreasureBoxScene, TheMenuScenesBoxServesTheRaceAndTheAdBoxOpensItForTaps) {
  Load(Mode::MEGA, 1);
  Frame();
  EXPECT_EQ(GameObject::FindObjectsOfType<TreasureBox>(true).size(), 1u) << "the race scene's copy removed itself";
  EXPECT_EQ(GameObject::FindObjectsOfType<AutoAdSettings>(true).size(), 1u);
  EXPECT_FALSE(Active("TreasureBox/Panel"));

  ADManager::Instance().ShowBox();
  Frame();
  ASSERT_TRUE(Active("TreasureBox/Panel"));
  Slider& bar = Get<Slider>("TreasureBox/Panel/Bar");
  float before = bar.value();
  ASSERT_TRUE(Taps::Tap(Obj("TreasureBox/Panel/Open")));
  EXPECT_GT(bar.value(), before);
  while (Active("TreasureBox/Panel")) {
    Taps::Tap(Obj("TreasureBox/Panel/Open"));
    Frame();
  }
  EXPECT_EQ(PublisherSdk::Ad->nativeCalls["ShowRewardedVideoAd"], 1);
}

}  // namespace
