#pragma once
#include <string>
#include <vector>

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/object/Asset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ca {

// The result screen that closes every run. Each time its object is switched
// on it shows the won or failed content, pays the run's cash, gold and
// experience into the record, records the level's best stars and reveals
// them one by one, unlocks the next level after a first win, may ask for a
// store rating, saves and asks for the white ad. Its buttons replay, go on
// to the next level, skip a level for gold or return to the menu scene.
class GameOverMenuManager : public Behaviour {
  CA_COMPONENT(GameOverMenuManager)
 public:
  static constexpr int SkipPrice = 500;
  static constexpr float FirstStarDelay = 1.0f;
  static constexpr float StarInterval = 0.5f;

  Ref<GameObject> GameOverMenu;
  Ref<GameObject> WinUI;
  Ref<GameObject> FailUI;
  Ref<GameObject> SkipUI;
  Ref<GameObject> RateUsUI;
  Ref<Text> goldReward;
  Ref<Text> freeMode;  // the best air time
  std::vector<Ref<Image>> starsList;
  std::vector<Asset<Sprite>> starsSpriteList;  // 0 an earned star, 1 an empty one

  void OnEnable() override;
  void setStars();
  void Retry();
  void NextLevel();
  void Continue();
  void skipButtonClick();
  void skipLevelYesClick();
  void skipLevelNoClick();
  void RateUSURL();
  void NeverShoRateUS();
  void closeRateUs();

  // What the screen shows: "won", "failed", or empty while it is closed.
  std::string variant() const;
  // Star images revealed so far that show an earned star.
  int starsShown() const;
  int goldPaid() const { return gold_; }

 private:
  // The record's last unlocked and selected level of the current mode (FREE:
  // the LEVEL fields).
  static int& LastUnlocked(PlayerDataSerializeable& record);
  static int& SelectedLevel(PlayerDataSerializeable& record);
  static bool NumberedMode();
  void recordStars(PlayerDataSerializeable& record, int stars);
  void unlockAfterFirstWin(PlayerDataSerializeable& record);
  void show(const Ref<GameObject>& part, bool on);

  int starsCount = 0;  // the next star image to reveal
  int lastLevel = 0;   // StarsList index of the level whose stars show
  int gold_ = 0;
  int earnedShown_ = 0;
};

}  // namespace ca
