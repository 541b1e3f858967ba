/*
 * Counts run time in physics steps and turns it into a label, a lost or won run and a star count.
 * Start takes the level's time as MConstants::AdditionalTime, the budget FixedUpdate measures
 * against. When the budget is spent, control passes to RunOutcome::GameOver, whose isGameOver flag
 * stops the later steps.
 */
#include "race/Timer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/MConstants.h"
#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "race/LevelsManager.h"
#include "race/RunOutcome.h"

namespace ca {

CA_REGISTER_COMPONENT(Timer)

void Timer::DeclareSchema(SchemaBuilder<Timer>& s) {
  s.field("timerLabel", &Timer::timerLabel)
      .field("time", &Timer::time)
      .field("tempTime", &Timer::tempTime)
      .op("resetTime", &Timer::resetTime);
}

Level* Timer::level() {
  LevelsManager* levels = LevelsManager::instance.get();
  return levels ? levels->currentLevel() : nullptr;
}

void Timer::Awake() { Instance.claim(*this); }

void Timer::Start() {
  Level* lvl = level();
  if (!lvl) {
    Log::Error("Timer: no entry " + std::to_string(MConstants::CurrentLevelNumber) +
               " in the level manager's Levels; the clock does not run");
    return;
  }
  time = Time::deltaTime;  // the frame's length, not 0
  tempTime = lvl->time - time;
  MConstants::AdditionalTime = lvl->time;
  showLabel();
}

void Timer::FixedUpdate() {
  Level* lvl = level();
  if (!lvl) return;
  if (MConstants::isGameOver || !MConstants::isGameStarted) return;
  time += Time::fixedDeltaTime;
  if (lvl->isTimedMission) {
    // The budget is read again in every step, so a change to AdditionalTime counts at once: 60
    // with 45.5 elapsed leaves 14.5.
    tempTime = MConstants::AdditionalTime - time;
    if (tempTime <= 0) {
      // GameOver sets isGameOver, so the end is reported once.
      tempTime = 0;
      // Set before GameOver, which reads it to choose between the result screen and the revive
      // prompt.
      MConstants::isPlayerWin = lvl->isSurvivalMission;
      if (RunOutcome* outcome = RunOutcome::instance.get()) {
        outcome->GameOver();
      } else if (!reportedNoOutcome_) {
        Log::Error("Timer: time is over but there is no RunOutcome to end the run");
        reportedNoOutcome_ = true;
      }
    }
  } else {
    tempTime = time;
  }
  showLabel();
}

int Timer::getStars() const {
  Level* lvl = level();
  if (!lvl) return 1;
  // With a level time of 100 and 72 elapsed the share is 28, which gives 2 stars. Time beyond the
  // level's own makes the share negative: 1 star.
  float share = (lvl->time - time) / lvl->time * 100.0f;
  if (share >= 30) return 3;  // NaN fails both tests: 1 star
  if (share >= 15) return 2;
  return 1;
}

namespace {

int WholeMinutes(float seconds) { return static_cast<int>(seconds / 60.0f); }
// For 125.7 seconds this gives 5, and WholeMinutes gives 2, shown as "02 : 05".
int WholeSecondsOfTheMinute(float seconds) { return static_cast<int>(std::fmod(seconds, 60.0f)); }

std::string FormatWhole(int minutes, int rest) {
  auto twoDigits = [](int v) {
    char buf[16];
    // The sign is written apart from the digits, so -5 becomes "-05"; "%02d" alone would give
    // "-5".
    std::snprintf(buf, sizeof buf, "%s%02d", v < 0 ? "-" : "", std::abs(v));
    return std::string(buf);
  };
  return twoDigits(minutes) + " : " + twoDigits(rest);
}

}  // namespace

std::string Timer::Format(float seconds) { return FormatWhole(WholeMinutes(seconds), WholeSecondsOfTheMinute(seconds)); }

void Timer::showLabel() {
  if (!timerLabel) return;
  int minutes = WholeMinutes(tempTime), rest = WholeSecondsOfTheMinute(tempTime);
  if (!hasShown_ || minutes != shownMinutes_ || rest != shownSeconds_) {
    shown_ = FormatWhole(minutes, rest);
    shownMinutes_ = minutes;
    shownSeconds_ = rest;
    hasShown_ = true;
  }
  // Compared with the label itself, so a text set from elsewhere is put right at the next step.
  if (timerLabel->text != shown_) timerLabel->text = shown_;
}

}  // namespace ca
