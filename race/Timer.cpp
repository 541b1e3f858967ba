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
    tempTime = MConstants::AdditionalTime - time;
    if (tempTime <= 0) {
      // GameOver sets isGameOver, so the end is reported once.
      tempTime = 0;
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
  float share = (lvl->time - time) / lvl->time * 100.0f;
  if (share >= 30) return 3;  // NaN fails both tests: 1 star
  if (share >= 15) return 2;
  return 1;
}

std::string Timer::Format(float seconds) {
  auto twoDigits = [](int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02d", v < 0 ? "-" : "", std::abs(v));
    return std::string(buf);
  };
  int minutes = static_cast<int>(seconds / 60.0f);
  int rest = static_cast<int>(std::fmod(seconds, 60.0f));
  return twoDigits(minutes) + " : " + twoDigits(rest);
}

void Timer::showLabel() {
  if (timerLabel) timerLabel->text = Format(tempTime);
}

}  // namespace ca
