/*
 * Judges the loaded race scene as a whole, then drives a planned list of levels one after another
 * and prints the outcome of each. Validate sets up the data folder, the quiet log and the
 * autopilot, and a first Run supplies the list sizes from which the plan is made. Each planned
 * entry gets a new Run with its own engine; LevelProblems examines the loaded data, and DriveLevel
 * or DriveFree steps the frames if it found nothing. Runs must not overlap, because race objects
 * are reached through shared instances such as LevelsManager::instance. The Tally decides the exit
 * status.
 */
#include "app/Validator.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "ads/PublisherSdk.h"
#include "app/Platform.h"
#include "app/RunChoice.h"
#include "app/SceneChecks.h"
#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "drive/CarController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "hud/HudMenuManager.h"
#include "race/Level.h"
#include "race/LevelsManager.h"
#include "race/Timer.h"
#include "vehicles/Autopilot.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using Mode = ca::MConstants::GAME_MODES;

// The step given to the engine is fixed, so a run's length depends on its frame count and not on
// how fast the machine is.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStoryHold = 14.0f;   // a story camera holds the run back this long
constexpr float kResultWait = 6.0f;   // the result screen opens 4 s after the finish
constexpr float kArenaHalf = 160.0f;  // the free-driving area's walls

const char* ModeName(Mode m) { return m == Mode::FREE ? "FREE" : m == Mode::LEVEL ? "LEVEL" : "MEGA"; }

// Fixed(12.34) gives 12.3. snprintf cuts whatever does not fit the buffer, so the result has at
// most 31 characters.
std::string Fixed(double v, int decimals = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A data folder of its own for the whole validation, removed afterwards.
class ScratchData {
 public:
  // The process id keeps validations running at the same time apart. A folder left behind under
  // the same id is removed first, so old saves cannot leak into the runs.
  ScratchData() : dir_(std::filesystem::temp_directory_path() / ("crash-arena-validate-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir_);
    ca::DataFolder::Set(dir_);
  }
  ~ScratchData() {
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::filesystem::path dir_;
};

// One run of the race scene as `--mode` starts it, which is how the menus do.
class Run {
 public:
  // The seed is set before the engine exists, so that whatever draws random numbers during
  // start-up gets the same sequence in each run. The platform comes after the engine because it is
  // built on a reference to it.
  Run(const std::string& contentDir, Mode mode, int number, std::optional<int> car) : mode_(mode), number_(number) {
    ca::Random::InitState(0);
    engine_ = std::make_unique<ca::Engine>(ca::Engine::Settings{contentDir});
    platform_ = CreatePlatform(*engine_, PlatformOptions{true, "", {}});
    // As a headless game starts: the publisher SDK is there and pays every video, so the
    // menus' and the result screen's ad requests are answered rather than logged as errors.
    ca::PublisherSdk::Start(ca::AdAnswer::Reward);
    // If this throws, ~Run does not run, but the members are still destroyed in reverse order of
    // declaration. engine_ must therefore stay declared before platform_, so that the platform
    // goes first here too.
    if (auto problem = ca::RunChoice{mode, number, car}.start(engine_->scenes())) loadProblem_ = *problem;  // throws SceneError
  }
  ~Run() {
    platform_.reset();
    engine_.reset();
  }

  const std::optional<std::string>& loadProblem() const { return loadProblem_; }
  void frame() {
    engine_->runFrame(kFrame);
    ++frames_;
  }
  // Game time derived from the frame count: 600 frames are 10 s, however long they took to
  // compute.
  float seconds() const { return frames_ * kFrame; }
  Mode mode() const { return mode_; }
  int number() const { return number_; }

 private:
  Mode mode_;
  int number_;
  std::unique_ptr<ca::Engine> engine_;
  std::unique_ptr<Platform> platform_;
  std::optional<std::string> loadProblem_;
  int frames_ = 0;
};

// Looks the car up afresh on each call and gives null when there is no spawner, no player or no
// CarController on it.
ca::CarController* PlayerCar() {
  ca::VehicleSpawner* spawner = ca::VehicleSpawner::instance.get();
  return spawner && spawner->player ? spawner->player->GetComponent<ca::CarController>() : nullptr;
}

bool Shown(const ca::Ref<ca::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// The running air-time score the HUD shows now ("滞空时间 N"), or 0.
int AirTimeShown(const ca::HudMenuManager& hud) {
  // Takes the first label that is set and visible, and reads the number after its last space, so a
  // label ending in a space and 12 gives 12. A label without a space counts as 0, as does one
  // whose last word is not a number.
  for (const ca::Ref<ca::Text>& t : hud.AirTimeText) {
    if (!t || !t->gameObject().activeInHierarchy()) continue;
    size_t space = t->text.rfind(' ');
    return space == std::string::npos ? 0 : std::atoi(t->text.c_str() + space + 1);
  }
  return 0;
}

// Drives a numbered level to its end: the line after the mode and number.
std::pair<bool, std::string> DriveLevel(Run& run) {
  // Relies on LevelProblems having found nothing for this mode and number: the manager, the level
  // and the course are used without null tests, and the chain is known to reach a finish.
  ca::LevelsManager* manager = ca::LevelsManager::instance.get();
  ca::Level* level = ca::LevelsManager::Entry(manager->Levels, run.number());
  ca::Level* course = run.mode() == Mode::MEGA ? ca::LevelsManager::Entry(manager->MegaLevels, run.number()) : level;
  std::vector<ca::GameObject*> chain = ca::CheckpointChain(course->gameObject());
  // Allows twice the level's time but at least 240 s, plus the story camera and the result screen.
  // A level time of 100 gives 14 + 240 + 6 = 260 s, and 150 gives 14 + 300 + 6 = 320 s. The time
  // comes from the Levels entry even for a MEGA course.
  float limit = kStoryHold + std::max(240.0f, 2 * level->time) + kResultWait;

  ca::HudMenuManager* hud = ca::HudMenuManager::instance.get();
  if (!hud) return {false, "the race scene has no HudMenuManager"};
  int bestAir = 0;
  // Whichever panel opens first ends the drive. The score is sampled after each frame because the
  // HUD shows only the current jump, and the best one has to be kept here.
  while (run.seconds() < limit && !Shown(hud->gameOverMenu) && !Shown(hud->reviveMenu)) {
    run.frame();
    bestAir = std::max(bestAir, AirTimeShown(*hud));
  }

  int passed = 0;
  // A checkpoint that is switched off counts as passed. activeSelf looks at the object's own flag,
  // so a parent being switched off does not count its checkpoints as passed.
  for (ca::GameObject* link : chain) passed += !link->activeSelf();
  ca::Timer* clock = ca::Timer::Instance.get();
  float elapsed = clock ? clock->time : 0;
  std::string progress = "checkpoint " + std::to_string(passed) + " of " + std::to_string(chain.size());
  // The revive panel means the run was lost, and it is tested before the result screen, so a run
  // showing both is reported as lost.
  if (Shown(hud->reviveMenu)) {
    ca::CarController* car = PlayerCar();
    // The first reason that fits is given, so a broken car is named even when health is also gone.
    // The 0.05 s margin accepts a clock that stopped just short: against a limit of 60, a reading
    // of 59.96 still counts as out of time.
    std::string why = level->isTimedMission && elapsed >= ca::MConstants::AdditionalTime - 0.05f ? "out of time"
                      : car && car->isBroken()                                                   ? "car broken apart"
                      : hud->currentHealth <= 0                                                  ? "out of health"
                                                                                                 : "run lost";
    return {false, "not finished: " + why + " after " + Fixed(elapsed) + " s (" + progress + ")"};
  }
  if (!Shown(hud->gameOverMenu)) {
    ca::CarController* car = PlayerCar();
    std::string where = car ? " near (" + Fixed(car->transform().position().x, 0) + ", " +
                                  Fixed(car->transform().position().y, 0) + ", " + Fixed(car->transform().position().z, 0) + ")"
                            : "";
    // Leaves the allowance for the result screen out of the reported time, so a run stopped at the
    // 260 s limit reads as 254 s.
    return {false, "not finished after " + Fixed(run.seconds() - kResultWait, 0) + " s: " + progress + where};
  }
  if (!ca::MConstants::isPlayerWin) return {false, "not finished: the result screen opened for a lost run (" + progress + ")"};
  // A survival mission can be won with checkpoints left over, which is worded as survived; one won
  // with the whole chain passed still reads as finished.
  bool survived = level->isSurvivalMission && passed < static_cast<int>(chain.size());
  int stars = clock ? clock->getStars() : 0;
  return {true, std::string(survived ? "survived" : "finished") + "  time " + Fixed(elapsed) + " s  stars " + std::to_string(stars) +
                    "  best air " + std::to_string(bestAir) + "  health " + Fixed(hud->currentHealth, 0)};
}

// Drives the free-driving area for a while after the run is released (a
// story camera of the current level holds it back first): the car stays
// upright inside the arena and gets somewhere.
std::pair<bool, std::string> DriveFree(Run& run, float seconds) {
  while (!ca::MConstants::isGameStarted && run.seconds() < kStoryHold + 1) run.frame();
  if (!ca::MConstants::isGameStarted) return {false, "the run was never released"};
  ca::CarController* car = PlayerCar();
  if (!car) return {false, "no player car"};
  float distance = 0;
  ca::Vector3 last = car->transform().position();
  // The clock starts at the release of the run, so the time spent waiting for the story camera is
  // not taken from the seconds asked for.
  for (float end = run.seconds() + seconds; run.seconds() < end;) {
    run.frame();
    // Fetched again after the frame, because a pointer kept from before it could refer to a car
    // that has since been removed or replaced.
    if ((car = PlayerCar()) == nullptr) return {false, "the player car went away"};
    ca::Vector3 p = car->transform().position();
    // Adds up the path frame by frame, so a car that circles back to where it started still counts
    // as having moved.
    distance += (p - last).magnitude();
    last = p;
    if (std::fabs(p.x) > kArenaHalf || std::fabs(p.z) > kArenaHalf || p.y < -5)
      return {false, "the car left the arena at (" + Fixed(p.x, 0) + ", " + Fixed(p.z, 0) + ")"};
  }
  // The y part of the car's up vector is the cosine of its tilt, so 0.5 allows a lean of up to 60
  // degrees.
  if (car->transform().up().y < 0.5f) return {false, "the car ended on its side or roof"};
  // Asks for an average of 10 m/s: a 30 s drive has to cover at least 300 m.
  if (distance < 10 * seconds) return {false, "the car moved only " + Fixed(distance, 0) + " m in " + Fixed(seconds, 0) + " s"};
  return {true, "drove  " + Fixed(seconds, 0) + " s  " + Fixed(distance, 0) + " m"};
}

struct Tally {
  int passed = 0, failed = 0;
  void line(std::ostream& out, const std::string& what, bool ok, const std::string& text) {
    (ok ? passed : failed)++;
    // endl flushes the line, so progress can be followed while the later levels are still being
    // driven.
    out << what << "  " << (ok ? "" : "FAILED  ") << text << std::endl;
  }
};

// Pads the mode to five characters and the number to two, so level 3 gives "LEVEL  3" and mega
// level 12 gives "MEGA  12", both eight wide.
std::string Label(Mode mode, int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%-5s %2d", ModeName(mode), number);
  return buf;
}

bool Wanted(const ValidateOptions& o, int number) {
  return o.levels.empty() || std::find(o.levels.begin(), o.levels.end(), number) != o.levels.end();
}

}  // namespace

int Validate(const ValidateOptions& o, std::ostream& out) {
  ScratchData scratch;
  ca::Log::SetQuiet(true);
  // The flag is shared by the whole process, so its earlier value is put back before returning.
  bool prior = ca::Autopilot::engaged;
  ca::Autopilot::engaged = true;
  Tally tally;

  // The scene as a whole, from a plain LEVEL 1 load.
  size_t levelCount = 0, megaCount = 0;
  // This first load also yields the list sizes for the plan. If it fails, both counts stay 0 and
  // no numbered levels are planned, but the failed SCENE line still makes the exit status 1. The
  // Run ends with this block, before the next one is built.
  try {
    Run run(o.contentDir, Mode::LEVEL, 1, o.car);
    // Used when the scene has no progress store, or when the store lacks the record or the default
    // object that would give the real numbers.
    int totalLevels = 15, garageCars = 5;
    if (ca::PlayerDataController* store = ca::PlayerDataController::Instance.get()) {
      if (store->playerData) garageCars = static_cast<int>(store->playerData->CarsList.size());
      if (store->defaultPlayerDataObject)
        if (auto* defaults = store->defaultPlayerDataObject->GetComponent<ca::PlayerData>()) totalLevels = defaults->TotalLevels;
    }
    std::vector<std::string> problems = ca::SceneProblems(totalLevels, garageCars);
    if (ca::LevelsManager* m = ca::LevelsManager::instance.get()) {
      levelCount = m->Levels.size();
      megaCount = m->MegaLevels.size();
    }
    // Only the first problem goes through the tally, so the scene counts as one check however many
    // faults it has; the others are listed beneath it uncounted.
    tally.line(out, "SCENE   ", problems.empty(), problems.empty() ? "ok  " + std::to_string(levelCount) + " levels, " +
                                                                        std::to_string(megaCount) + " mega levels"
                                                                  : problems.front());
    for (size_t i = 1; i < problems.size(); ++i) out << "          " << problems[i] << std::endl;
  } catch (const ca::SceneError& e) {
    tally.line(out, "SCENE   ", false, e.what());
  }

  struct Planned {
    Mode mode;
    int number;
  };
  std::vector<Planned> plan;
  bool all = o.mode == "all";
  // Free driving has no numbered variants, so it is planned once, at level 1, whatever level
  // numbers were asked for.
  if (all || o.mode == "FREE") plan.push_back({Mode::FREE, 1});
  if (all || o.mode == "LEVEL")
    for (size_t n = 1; n <= levelCount; ++n)
      if (Wanted(o, static_cast<int>(n))) plan.push_back({Mode::LEVEL, static_cast<int>(n)});
  if (all || o.mode == "MEGA")
    for (size_t n = 1; n <= megaCount; ++n)
      if (Wanted(o, static_cast<int>(n))) plan.push_back({Mode::MEGA, static_cast<int>(n)});

  for (const Planned& p : plan) {
    std::string label = p.mode == Mode::FREE ? "FREE     " : Label(p.mode, p.number);
    try {
      Run run(o.contentDir, p.mode, p.number, o.car);
      std::vector<std::string> problems = ca::LevelProblems(p.mode, p.number);
      // A refusal by RunChoice goes to the front, since the first entry is the one shown on the
      // result line.
      if (run.loadProblem()) problems.insert(problems.begin(), *run.loadProblem());
      if (!problems.empty()) {
        tally.line(out, label, false, "bad data: " + problems.front());
        for (size_t i = 1; i < problems.size(); ++i) out << "          " << problems[i] << std::endl;
        // Incomplete data must not reach the drive functions, which use it without testing it
        // again.
        continue;
      }
      auto [ok, text] = p.mode == Mode::FREE ? DriveFree(run, o.freeSeconds) : DriveLevel(run);
      tally.line(out, label, ok, text);
    } catch (const ca::SceneError& e) {
      // A scene that does not load fails this entry alone, and the plan carries on with the next.
      tally.line(out, label, false, e.what());
    }
  }
  out << tally.passed << " passed, " << tally.failed << " failed" << std::endl;
  ca::Autopilot::engaged = prior;
  return tally.failed == 0 ? 0 : 1;
}

void AddValidateCommand(CLI::App& app, const std::string& contentDir, int& exitCode) {
  // Held by the callback as well, because the options are filled and read during parsing, after
  // this function has returned.
  auto options = std::make_shared<ValidateOptions>();
  CLI::App* sub = app.add_subcommand("validate", "Check every level's data, then drive each with the autopilot");
  sub->add_option("--mode", options->mode, "Which levels: LEVEL, MEGA, FREE or all")
      ->check(CLI::IsMember({"LEVEL", "MEGA", "FREE", "all"}));
  sub->add_option("--level", options->levels, "Only these level numbers (repeatable)")->check(CLI::Range(1, 1 << 30));
  sub->add_option("--car", options->car, "Drive this garage car (default: the saved choice)")->check(CLI::Range(1, 1 << 30));
  sub->add_option("--free-seconds", options->freeSeconds, "How long the free-driving check drives")->check(CLI::Range(1.0f, 3600.0f));
  // contentDir is captured by reference and copied when the callback runs, since at registration
  // it still holds the default and not what --content names. It and exitCode must therefore
  // outlive the parse.
  sub->callback([options, &contentDir, &exitCode] {
    options->contentDir = contentDir;
    exitCode = Validate(*options, std::cout);
  });
}
