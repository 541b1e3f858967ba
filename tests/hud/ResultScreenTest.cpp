// The result screen on the real race scene and a real save file: what a
// run pays, the stars it records and reveals, the unlock after a first win,
// the rating prompt, skipping and the buttons out of the screen.
#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <thread>

#include "core/PlayerDataController.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "hud/GameOverMenuManager.h"
#include "RealRace.h"
#include "race/LevelsManager.h"

using namespace ca;

namespace {

// A char pointer, so one side of any longer path must be a std::string before the two can be
// added.
constexpr const char* kResult = "HUD/ResultPanel";

// Drives the result screen by hand instead of playing a race. A test loads the scene, puts the
// progress record, the level and the race clock into the state it wants, then calls Open and
// compares the record in memory, the save file and the panel's objects. Record() needs the menu
// scene's store, so tests that use it load with the store on.
class ResultScreen : public RealRace {
 protected:
  // Looked up afresh on each call, since a scene load replaces the component and a kept reference
  // would dangle.
  GameOverMenuManager& Screen() { return Get<GameOverMenuManager>(kResult); }
  // Ends the run as the HUD does and opens the screen again if it was open.
  void Open(bool won) {
    // The outcome is set before the panel is activated: the screen pays, saves and picks its
    // variant during the activation, and the tests check the results without running a frame.
    MConstants::isPlayerWin = won;
    MConstants::isGameOver = true;
    Obj(kResult).SetActive(false);
    Obj(kResult).SetActive(true);
  }
  // A run that earned this many stars on the current level.
  void EarnStars(int stars) {
    // Works backwards from stars to a clock reading. Of 100 s allowed, 0 s gives three stars, 80 s
    // two and 95 s one. The time is that of the level played, which may differ from the level
    // selected in the record, and level numbers start at 1.
    Timer& clock = *Timer::Instance;
    float allowed = LevelsManager::instance->Levels[MConstants::CurrentLevelNumber - 1]->time;
    clock.time = stars == 3 ? 0 : stars == 2 ? allowed * 0.8f : allowed * 0.95f;
    ASSERT_EQ(clock.getStars(), stars);
  }
  // Sets the newest and the selected level in the pair of fields the mode uses; free mode shares
  // the ordinary level pair. The level being played, CurrentLevelNumber, is left alone, and so is
  // the save file.
  void Select(Mode mode, int last, int selected) {
    MConstants::CurrentGameMode = mode;
    if (mode == Mode::MEGA) {
      Record().LastUnlockedRaceModeLevel = last;
      Record().currentSelectRaceModeLevel = selected;
    } else {
      Record().LastUnlockedLevel = last;
      Record().currentSelectLevel = selected;
    }
  }
};

TEST_F(ResultScreen, EveryRunPaysCashAndExperienceAndGoldByModeAndOutcome) {
  Load(Mode::LEVEL, 1);
  Frame();
  const struct {
    Mode mode;
    bool won;
    int goldMin, goldMax;  // inclusive
    const char* variant;
  } cases[] = {{Mode::LEVEL, true, 100, 149, "won"}, {Mode::LEVEL, false, 0, 0, "failed"},
               {Mode::MEGA, true, 100, 149, "won"},  {Mode::MEGA, false, 0, 0, "failed"},
               {Mode::FREE, true, 100, 149, "won"},  {Mode::FREE, false, 20, 49, "failed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " in mode " + std::to_string(static_cast<int>(c.mode)));
    MConstants::CurrentGameMode = c.mode;
    // A copy, not a reference: Record() changes in place, and every difference below would come
    // out as 0.
    PlayerDataSerializeable before = Record();
    int whiteAds = AdRequests::white;
    Open(c.won);
    int gold = Record().PlayerGold - before.PlayerGold;
    EXPECT_GE(gold, c.goldMin);
    EXPECT_LE(gold, c.goldMax);
    // The card shows what this run paid, not the new balance.
    EXPECT_EQ(Get<Text>(kResult + std::string("/Card/Gold/Value")).text, std::to_string(gold));
    // Cash and experience keep the same ranges in all six cases, win or loss, so only gold has its
    // bounds in the table.
    EXPECT_GE(Record().PlayerCash - before.PlayerCash, 500);
    EXPECT_LE(Record().PlayerCash - before.PlayerCash, 999);
    EXPECT_GE(Record().xpoints - before.xpoints, 200);
    EXPECT_LE(Record().xpoints - before.xpoints, 299);
    EXPECT_EQ(Screen().variant(), c.variant);
    EXPECT_EQ(Active(kResult + std::string("/Card/Won")), c.won);
    EXPECT_EQ(Active(kResult + std::string("/Card/Failed")), !c.won);
    EXPECT_EQ(Saved(), Record()) << "saved at once";
    EXPECT_EQ(AdRequests::white, whiteAds + 1) << "the white ad";
  }
}

// A level is unlocked only by winning the newest one, and the selection moves along with it. The
// prompt then depends on the new selection: winning 2 selects 3, a multiple of 3, while winning 4
// selects 5. Level 15 is a multiple of 3 too, but winning it unlocks nothing and so asks nothing.
TEST_F(ResultScreen, AFirstWinOfTheNewestLevelUnlocksTheNextAndEveryThirdAsksForARating) {
  Load(Mode::LEVEL, 1);
  Frame();
  const struct {
    Mode mode;
    int last, current;
    bool won, rated;
    int wantLast, wantSelected;
    bool prompt;
  } cases[] = {
      {Mode::LEVEL, 4, 4, true, false, 5, 5, false},    // 5 is not a multiple of 3
      {Mode::LEVEL, 2, 2, true, false, 3, 3, true},     // the new selected level 3 is
      {Mode::LEVEL, 2, 2, true, true, 3, 3, false},     // already rated
      {Mode::LEVEL, 4, 1, true, false, 4, 1, false},    // an old level won again
      {Mode::LEVEL, 2, 2, false, false, 2, 2, false},   // a loss unlocks nothing
      {Mode::MEGA, 5, 5, true, false, 6, 6, true},      // the mega fields
      {Mode::LEVEL, 15, 15, true, false, 15, 15, false}, // the last level stays the newest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("last " + std::to_string(c.last) + ", level " + std::to_string(c.current));
    Select(c.mode, c.last, c.current);
    // In mega mode the ordinary pair gets 9, a value no case expects, so an unlock written to the
    // wrong fields would show. In the other cases these two lines repeat what Select wrote.
    Record().LastUnlockedLevel = c.mode == Mode::MEGA ? 9 : c.last;
    Record().currentSelectLevel = c.mode == Mode::MEGA ? 9 : c.current;
    Record().isRateUSDone = c.rated;
    MConstants::CurrentLevelNumber = c.current;
    // All cases share one scene, and the second leaves the prompt open; the third, which expects
    // none, would otherwise find it still there.
    Obj(kResult + std::string("/RateUs")).SetActive(false);
    Open(c.won);
    int last = c.mode == Mode::MEGA ? Record().LastUnlockedRaceModeLevel : Record().LastUnlockedLevel;
    int selected = c.mode == Mode::MEGA ? Record().currentSelectRaceModeLevel : Record().currentSelectLevel;
    EXPECT_EQ(last, c.wantLast);
    EXPECT_EQ(selected, c.wantSelected);
    EXPECT_EQ(Active(kResult + std::string("/RateUs")), c.prompt);
    if (c.mode == Mode::MEGA) {
      EXPECT_EQ(Record().LastUnlockedLevel, 9) << "the level fields stay";
      EXPECT_EQ(Record().currentSelectLevel, 9);
    }
    EXPECT_EQ(Saved().LastUnlockedLevel, Record().LastUnlockedLevel);
  }
}

// Level 2 is played throughout while the selection varies. One star against a stored two keeps
// two, three raise it to three, and a lost run still records its star.
TEST_F(ResultScreen, StarsOnlyRiseAndGoUnderTheSelectedLevel) {
  Load(Mode::LEVEL, 2);
  Frame();
  const struct {
    int selected, stored, earned, want;
    bool won;
  } cases[] = {{2, 2, 1, 2, true}, {2, 2, 3, 3, true}, {2, 0, 1, 1, false}, {1, 0, 2, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("selected " + std::to_string(c.selected) + ", stored " + std::to_string(c.stored));
    // With 9 as the newest level, a win here unlocks nothing and the selection stays where the
    // case put it.
    Select(Mode::LEVEL, 9, c.selected);
    // Clears what earlier cases recorded, or the sum over the other levels would not be 0.
    Record().StarsList.assign(15, 0);
    Record().StarsList[c.selected - 1] = c.stored;
    EarnStars(c.earned);
    Open(c.won);
    EXPECT_EQ(Record().StarsList[c.selected - 1], c.want);
    int others = 0;
    for (int i = 0; i < 15; ++i)
      if (i != c.selected - 1) others += Record().StarsList[i];
    EXPECT_EQ(others, 0) << "level 2 was played, the stars went to level " << c.selected;
    EXPECT_EQ(Saved().StarsList, Record().StarsList);
  }
}

TEST_F(ResultScreen, TheBestStarsShowOneByOneAfterTheDelays) {
  Load(Mode::LEVEL, 3);
  Frame();
  Select(Mode::LEVEL, 9, 3);
  Record().StarsList[2] = 2;
  EarnStars(1);  // the level's best shows, not this run's
  Open(true);
  const char* stars[] = {"HUD/ResultPanel/Card/Stars/Star1", "HUD/ResultPanel/Card/Stars/Star2",
                         "HUD/ResultPanel/Card/Stars/Star3"};
  float opened = Time::time;
  int shown = 0;
  float at[3] = {};
  // The check runs between frames, so a star is stamped up to a frame after it was due, which is
  // why the comparison below allows one frame. Three seconds leave room after the last reveal at
  // two.
  RunUntil(3, [&] {
    while (shown < 3 && Active(stars[shown])) at[shown++] = Time::time - opened;
    return shown == 3;
  });
  // Stops here if a star is missing, as its time would still be the initial 0.
  ASSERT_EQ(shown, 3);
  const float want[] = {1.0f, 1.5f, 2.0f};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], want[i], Frame60 + 1e-4f) << "star " << i + 1;
  // All three places open, and the sprite tells earned from empty; starsShown counts only the
  // earned ones.
  EXPECT_EQ(Get<Image>(stars[0]).sprite.name(), "StarEarned");
  EXPECT_EQ(Get<Image>(stars[1]).sprite.name(), "StarEarned");
  EXPECT_EQ(Get<Image>(stars[2]).sprite.name(), "StarEmpty");
  EXPECT_EQ(Screen().starsShown(), 2);
}

TEST_F(ResultScreen, SkippingCostsFiveHundredGoldEvenIntoDebtAndLoadsTheNextLevel) {
  Load(Mode::LEVEL, 3);
  Frame();
  Select(Mode::LEVEL, 3, 3);
  Open(false);
  // Set after Open, so that nothing the run pays enters the sum: 300 - 500 = -200.
  Record().PlayerGold = 300;
  Screen().skipButtonClick();
  EXPECT_TRUE(Active("HUD/ResultPanel/SkipConfirm"));
  Screen().skipLevelNoClick();
  EXPECT_FALSE(Active("HUD/ResultPanel/SkipConfirm"));
  EXPECT_EQ(Record().PlayerGold, 300);

  Screen().skipButtonClick();
  Screen().skipLevelYesClick();
  EXPECT_FALSE(Active("HUD/ResultPanel/SkipConfirm"));
  EXPECT_EQ(Record().PlayerGold, -200);
  EXPECT_EQ(Record().LastUnlockedLevel, 4);
  EXPECT_EQ(Record().currentSelectLevel, 4);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 4);
  EXPECT_EQ(Saved().PlayerGold, -200);
  EXPECT_TRUE(Active("HUD/LoadingPanel"));
  // Kept only to compare addresses. The load waits for the next frame, so this is still the old
  // HUD, and it must not be dereferenced after that frame.
  HudMenuManager* before = &Hud();
  Frame();
  EXPECT_NE(&Hud(), before) << "the race scene loaded anew";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Crash_Arena_Env");
}

TEST_F(ResultScreen, TheNextLevelButtonGoesOnOnlyToAnUnlockedLevel) {
  const struct {
    Mode mode;
    int current, last, want;
  } cases[] = {{Mode::LEVEL, 2, 2, 2}, {Mode::LEVEL, 2, 5, 3}, {Mode::MEGA, 4, 4, 4}, {Mode::MEGA, 4, 6, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    // Each case needs its own load, because NextLevel replaces the scene. Select has to follow it,
    // since loading also brings up a new store.
    Load(c.mode, c.current);
    Frame();
    Select(c.mode, c.last, c.current);
    Open(false);
    Screen().NextLevel();
    // With level 2 the newest, the button replays 2; with 5 unlocked it goes on to 3. The scene is
    // loaded anew either way.
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.want);
    Frame();
    EXPECT_FALSE(Active(kResult)) << "a fresh race scene";
  }
}

TEST_F(ResultScreen, ContinueAndTheRatingButtons) {
  Load(Mode::LEVEL, 2);
  Frame();
  // Winning level 2 as the newest selects level 3, which brings up the prompt this test needs.
  Select(Mode::LEVEL, 2, 2);
  Record().isRateUSDone = false;
  Open(true);
  ASSERT_TRUE(Active("HUD/ResultPanel/RateUs"));
  Screen().closeRateUs();
  EXPECT_FALSE(Active("HUD/ResultPanel/RateUs"));
  EXPECT_FALSE(Record().isRateUSDone);

  TempDir opened;
  std::filesystem::path opener = opened / "opener";
  // The opener writes aside and renames, so the test never reads a file half written.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > '" << (opened / "url.part").string() << "' && mv '"
                        << (opened / "url.part").string() << "' '" << (opened / "url").string() << "'\n";
  // The script is started as a program, so it needs the execute permission.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Application::SetUrlOpener(opener.string());
  Screen().RateUSURL();
  // The opener is a global setting, so it is put back before any check can end the test early.
  Application::SetUrlOpener("xdg-open");
  EXPECT_TRUE(Record().isRateUSDone);
  EXPECT_FALSE(Saved().isRateUSDone) << "the flag waits for the next save";
  // The opener runs as a process of its own, so the test polls for its file, 500 times 20 ms or
  // about ten seconds at most.
  for (int i = 0; i < 500 && !std::filesystem::exists(opened / "url"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream url(opened / "url");
  std::string line;
  std::getline(url, line);
  EXPECT_EQ(line, MConstants::RATE_US);

  Screen().Continue();
  EXPECT_TRUE(Active("HUD/LoadingPanel"));
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
}

TEST_F(ResultScreen, BadRecordsLogAndLeaveTheGameRunningAndTheSaveWhole) {
  Load(Mode::LEVEL, 4);
  Frame();
  Select(Mode::LEVEL, 9, 4);
  // Level 4 needs index 3, but only 0 and 1 are left.
  Record().StarsList.resize(2);  // shorter than the level number
  Record().CurrentEnvironment = 7;
  LogCapture log;
  Open(true);
  EXPECT_TRUE(log.contains("error: GameOverMenuManager: the record has no stars entry for level 4"));
  EXPECT_EQ(Screen().variant(), "won");
  EXPECT_EQ(Saved(), Record()) << "paid and saved all the same";
  // Runs past the last reveal at two seconds, so a count of 0 means no stars rather than none yet.
  Run(2.5f);
  EXPECT_EQ(Screen().starsShown(), 0);

  HudMenuManager* hud = &Hud();
  Screen().Retry();
  Screen().NextLevel();
  Frame();
  // One message each from Retry and NextLevel.
  EXPECT_EQ(log.count("CurrentEnvironment 7 is not 1, 2 or 3; nothing is loaded"), 2);
  EXPECT_EQ(&Hud(), hud) << "nothing loaded";
  EXPECT_TRUE(Active("HUD/LoadingPanel"));
}

// No menu scene has woken a store, so neither Record() nor Saved() can be used here; the amount
// paid is read from the screen itself.
TEST_F(ResultScreen, WithoutAProgressStoreTheScreenShowsButPaysAndAsksForNothing) {
  Load(Mode::LEVEL, 1, AdAnswer::Reward, /*store=*/false);
  Frame();
  Open(true);
  EXPECT_EQ(Screen().variant(), "won");
  int gold = Screen().goldPaid();
  EXPECT_GE(gold, 100);
  EXPECT_EQ(Get<Text>("HUD/ResultPanel/Card/Gold/Value").text, std::to_string(gold));
  EXPECT_FALSE(std::filesystem::exists(data / "GameState.Gd"));
  EXPECT_EQ(AdRequests::white, 0);
}

TEST_F(ResultScreen, AnImpossibleRecordRevealsClampedStarsAndPaysWithoutWrapping) {
  Load(Mode::LEVEL, 3);
  Frame();
  // The reveal is clamped to three stars but the stored 7 is kept, while -2 loses to the run's one
  // star. A selected level of 999 has no entry, so nothing is revealed and level 3 keeps its 2.
  const struct {
    const char* what;
    int stored;    // the stars the file holds for level 3
    int selected;  // the level the record has selected
    int gold, cash;
    int starsShown, starsKept;
  } cases[] = {
      {"stars of 7", 7, 3, 100, 100, 3, 7},
      {"stars of -2", -2, 3, -50, -50, 1, 1},  // this run's star is better
      {"the largest int", 0, 3, INT_MAX, INT_MAX, 1, 1},
      {"level 999 selected", 2, 999, INT_MIN, INT_MIN, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select(Mode::LEVEL, 999, c.selected);
    Record().StarsList.assign(15, 0);
    Record().StarsList[2] = c.stored;
    Record().PlayerGold = c.gold;
    Record().PlayerCash = c.cash;
    EarnStars(1);
    Open(true);
    Run(2.5f);
    EXPECT_EQ(Screen().starsShown(), c.starsShown);
    EXPECT_EQ(Record().StarsList[2], c.starsKept);
    // Added in a wider type because INT_MAX plus any payment overflows an int. The expected
    // balance then stops at INT_MAX, while -50 or INT_MIN simply rises by the payment.
    const long long gold = static_cast<long long>(c.gold) + Screen().goldPaid();
    EXPECT_EQ(Record().PlayerGold, std::min<long long>(gold, INT_MAX));
    // With cash already at INT_MAX only an unchanged balance passes; a wrapped sum would be
    // negative.
    EXPECT_GE(Record().PlayerCash, c.cash) << "cash never wraps round";
    EXPECT_EQ(Saved(), Record());
  }
  // A last unlocked level of 999 leads no further than the last level.
  MConstants::CurrentLevelNumber = 15;
  // The last case left 999 as the newest level, so the record alone would allow 16.
  Screen().NextLevel();
  EXPECT_EQ(MConstants::CurrentLevelNumber, 15);
}

}  // namespace
