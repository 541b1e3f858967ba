/*
 * Settles a finished run as soon as its object is enabled: OnEnable picks the won or lost content,
 * draws the rewards, updates the progress record and saves it once at the end. In numbered modes
 * it also starts setStars, which keeps rescheduling itself until the star images run out. The
 * buttons work on the same record and on the global CurrentLevelNumber, which they set before
 * Retry loads the environment. Everything that touches the record goes through Record() and copes
 * with a null result.
 */
#include "hud/GameOverMenuManager.h"

#include "ads/ADManager.h"
#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "hud/HudMenuManager.h"
#include "hud/RunExits.h"
#include "race/Timer.h"

namespace ca {

CA_REGISTER_COMPONENT(GameOverMenuManager)

void GameOverMenuManager::DeclareSchema(SchemaBuilder<GameOverMenuManager>& s) {
  s.field("GameOverMenu", &GameOverMenuManager::GameOverMenu)
      .field("WinUI", &GameOverMenuManager::WinUI)
      .field("FailUI", &GameOverMenuManager::FailUI)
      .field("SkipUI", &GameOverMenuManager::SkipUI)
      .field("RateUsUI", &GameOverMenuManager::RateUsUI)
      .field("goldReward", &GameOverMenuManager::goldReward)
      .field("freeMode", &GameOverMenuManager::freeMode)
      .field("starsList", &GameOverMenuManager::starsList)
      .field("starsSpriteList", &GameOverMenuManager::starsSpriteList)
      .op("setStars", &GameOverMenuManager::setStars)
      .op("Retry", &GameOverMenuManager::Retry)
      .op("NextLevel", &GameOverMenuManager::NextLevel)
      .op("Continue", &GameOverMenuManager::Continue)
      .op("skipButtonClick", &GameOverMenuManager::skipButtonClick)
      .op("skipLevelYesClick", &GameOverMenuManager::skipLevelYesClick)
      .op("skipLevelNoClick", &GameOverMenuManager::skipLevelNoClick)
      .op("RateUSURL", &GameOverMenuManager::RateUSURL)
      .op("NeverShoRateUS", &GameOverMenuManager::NeverShoRateUS)
      .op("closeRateUs", &GameOverMenuManager::closeRateUs);
}

namespace {

// Null when there is no store or the store has no data loaded, so callers test one pointer for
// both cases.
PlayerDataSerializeable* Record() {
  PlayerDataController* store = PlayerDataController::Instance.get();
  return store ? store->playerData.get() : nullptr;
}

void SaveRecord() {
  if (PlayerDataController* store = PlayerDataController::Instance.get()) store->Save();
}

}  // namespace

// In a mode other than these two, OnEnable starts no star reveal and unlocks nothing, and a skip
// leaves the level numbers as they are.
bool GameOverMenuManager::NumberedMode() {
  return MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL ||
         MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA;
}

// Hands out a reference into the record, so an increment by the caller changes the progress
// itself, not a copy.
int& GameOverMenuManager::LastUnlocked(PlayerDataSerializeable& record) {
  return MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA ? record.LastUnlockedRaceModeLevel
                                                                      : record.LastUnlockedLevel;
}

int& GameOverMenuManager::SelectedLevel(PlayerDataSerializeable& record) {
  return MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA ? record.currentSelectRaceModeLevel
                                                                      : record.currentSelectLevel;
}

void GameOverMenuManager::show(const Ref<GameObject>& part, bool on) {
  if (part) part->SetActive(on);
}

void GameOverMenuManager::OnEnable() {
  starsCount = 0;
  earnedShown_ = 0;
  CancelInvoke("setStars");  // a fresh reveal, also when the screen opens again
  show(GameOverMenu, true);
  // The stars appear as the reveal reaches them.
  for (const Ref<Image>& star : starsList)
    if (star) star->gameObject().SetActive(false);

  int cash = Random::Range(500, 1000);
  int gold = Random::Range(100, 150);
  int experience = Random::Range(200, 300);
  if (MConstants::isPlayerWin) {
    show(FailUI, false);
    show(WinUI, true);
    gold = Random::Range(100, 150);
  } else {
    show(FailUI, true);
    show(WinUI, false);
    // A lost run pays gold only in FREE mode; cash and experience are drawn the same way whether
    // the run was won or lost.
    gold = MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE ? Random::Range(20, 50) : 0;
  }
  gold_ = gold;
  if (goldReward) goldReward->text = std::to_string(gold);

  PlayerDataSerializeable* record = Record();
  if (!record) return;  // the screen shows, but nothing is paid or saved

  if (freeMode) freeMode->text = HudMenuManager::FloatText(record->BestAirTime);
  Timer* clock = Timer::Instance.get();
  // Without a Timer in the scene the run counts as one star.
  recordStars(*record, clock ? clock->getStars() : 1);

  if (NumberedMode()) {
    // Must be read before unlockAfterFirstWin moves the selection on. With level 4 selected this
    // keeps index 3; read afterwards, a first win would give 4 and the reveal would show the next
    // level's stars.
    lastLevel = SelectedLevel(*record) - 1;
    Invoke("setStars", FirstStarDelay);
    unlockAfterFirstWin(*record);
  }

  record->PlayerGold = RecordBounds::Add(record->PlayerGold, gold);
  record->PlayerCash = RecordBounds::Add(record->PlayerCash, cash);
  record->xpoints = RecordBounds::Add(record->xpoints, experience);
  // Saved after the stars, the unlock and the rewards are all in the record, so one write covers
  // them.
  SaveRecord();
  ADManager::Instance().ShowWhiteAd();
}

void GameOverMenuManager::recordStars(PlayerDataSerializeable& record, int stars) {
  // Levels count from 1 and StarsList from 0, so a selected level of 0 gives -1 and is refused by
  // the range check.
  int index = SelectedLevel(record) - 1;
  if (index < 0 || index >= static_cast<int>(record.StarsList.size())) {
    Log::Error("GameOverMenuManager: the record has no stars entry for level " + std::to_string(index + 1) +
               " (StarsList holds " + std::to_string(record.StarsList.size()) + "); the stars are not recorded");
    return;
  }
  // The best count only ever rises, won or lost.
  if (record.StarsList[index] < stars) record.StarsList[index] = stars;
}

// Only a win on the newest unlocked level moves progress on; replaying an older one changes
// nothing here. With last, current and selected level all 5, a win makes last and selected 6, and
// since 6 is a multiple of 3 the rating prompt opens unless it was already answered.
void GameOverMenuManager::unlockAfterFirstWin(PlayerDataSerializeable& record) {
  int& last = LastUnlocked(record);
  if (last != MConstants::CurrentLevelNumber || !MConstants::isPlayerWin) return;
  // The last level of the game stays the newest: there is nothing past it to unlock.
  if (last >= static_cast<int>(record.StarsList.size())) return;
  last += 1;
  int& selected = SelectedLevel(record);
  selected += 1;
  if (!record.isRateUSDone && selected % 3 == 0) show(RateUsUI, true);
}

// Reveals one star image per call. The count comes from the record's best, not from this run
// alone: with a best of 2 and three images, two earned stars and one empty one appear 1.0, 1.5 and
// 2.0 seconds after the screen opens.
void GameOverMenuManager::setStars() {
  if (starsCount >= static_cast<int>(starsList.size())) return;
  PlayerDataSerializeable* record = Record();
  int best = record ? RecordBounds::Stars(*record, lastLevel + 1) : 0;
  bool earned = starsCount < best;
  size_t sprite = earned ? 0 : 1;
  // A missing image or sprite skips only the drawing; the counters below still advance, so the
  // reveal goes on to the next star.
  if (Image* image = starsList[starsCount].get(); image && sprite < starsSpriteList.size()) {
    image->sprite = starsSpriteList[sprite];
    image->gameObject().SetActive(true);
  }
  if (earned) ++earnedShown_;
  starsCount += 1;
  Invoke("setStars", StarInterval);
}

void GameOverMenuManager::Retry() {
  RunExits::ShowLoading();
  RunExits::LoadRecordedEnvironment("GameOverMenuManager.Retry");
}

// Moves on only when the next level is already unlocked: on level 4 with 5 unlocked it loads 5,
// but with 4 as the last unlocked it replays 4. Without a record it is a plain retry.
void GameOverMenuManager::NextLevel() {
  if (PlayerDataSerializeable* record = Record()) {
    // A last unlocked level beyond the list leads no further than the last level.
    const int levels = static_cast<int>(record->StarsList.size());
    if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL &&
        MConstants::CurrentLevelNumber < RecordBounds::Level(record->LastUnlockedLevel, levels))
      MConstants::CurrentLevelNumber += 1;
    else if (MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA &&
             MConstants::CurrentLevelNumber < RecordBounds::Level(record->LastUnlockedRaceModeLevel, levels))
      MConstants::CurrentLevelNumber += 1;
  }
  Retry();
}

void GameOverMenuManager::Continue() {
  RunExits::ShowLoading();
  SceneManager::LoadScene(RunExits::MenuScene);
}

void GameOverMenuManager::skipButtonClick() { show(SkipUI, true); }

void GameOverMenuManager::skipLevelNoClick() { show(SkipUI, false); }

void GameOverMenuManager::skipLevelYesClick() {
  show(SkipUI, false);
  PlayerDataSerializeable* record = Record();
  if (!record) {
    Log::Error("GameOverMenuManager: no progress record; the level is not skipped");
    return;
  }
  // Tested before the price is taken, so a skip that has nowhere to go costs nothing.
  if (NumberedMode() && MConstants::CurrentLevelNumber >= static_cast<int>(record->StarsList.size())) {
    Log::Info("GameOverMenuManager: level " + std::to_string(MConstants::CurrentLevelNumber) +
              " is the last one; there is nothing to skip to and nothing is charged");
    return;
  }
  // The price was shown before; the balance may go below zero.
  record->PlayerGold = RecordBounds::Subtract(record->PlayerGold, SkipPrice);
  SaveRecord();
  if (NumberedMode()) {
    int& last = LastUnlocked(*record);
    int& selected = SelectedLevel(*record);
    // Skipping the newest level opens the one after it: with 5 as both the current and the last
    // level, last becomes 6. The references write straight into the record.
    if (MConstants::CurrentLevelNumber == last) {
      last = MConstants::CurrentLevelNumber + 1;
      selected += 1;
    }
    MConstants::CurrentLevelNumber = selected;
  }
  Retry();
}

void GameOverMenuManager::RateUSURL() {
  show(RateUsUI, false);
  // Following the link counts as an answer, so unlockAfterFirstWin does not raise the prompt again
  // for this record.
  if (PlayerDataSerializeable* record = Record()) record->isRateUSDone = true;
  Application::OpenURL(MConstants::RATE_US);
}

void GameOverMenuManager::NeverShoRateUS() {
  show(RateUsUI, false);
  if (PlayerDataSerializeable* record = Record()) record->isRateUSDone = true;
}

// Leaves isRateUSDone unset, so the prompt can return when a later unlock reaches a multiple of 3.
void GameOverMenuManager::closeRateUs() { show(RateUsUI, false); }

std::string GameOverMenuManager::variant() const {
  // WinUI and FailUI keep their own active flags while the screen is closed, so the screen itself
  // is checked first.
  if (!gameObject().activeInHierarchy()) return {};
  if (WinUI && WinUI->activeSelf()) return "won";
  if (FailUI && FailUI->activeSelf()) return "failed";
  return {};
}

int GameOverMenuManager::starsShown() const { return earnedShown_; }

}  // namespace ca
