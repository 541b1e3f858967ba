// crash-arena: starts the game, in a window or headless, and the tools
// that share its command line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/Platform.h"
#include "app/RunChoice.h"
#include "app/SaveCommand.h"
#include "app/StateReport.h"
#include "app/Validator.h"
#include "ads/PublisherSdk.h"
#include "ads/RewardManager.h"
#include "core/GameSettings.h"
#include "core/StringTable.h"
#include "drive/DrivingControls.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Script.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/RenderQuality.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "hud/ScreenShotTaker.h"
#include "vehicles/Autopilot.h"

namespace {

// Exit status for a command line that cannot be carried out, as opposed to 1 for a scene that does
// not load.
constexpr int kBadUsage = 2;

// The optional fields keep an option that was not given apart from one given as zero: --frames 0
// runs no frame, while no --frames sets no limit.
struct RunOptions {
  bool headless = false;
  std::string dataDir;
  std::optional<uint32_t> seed;
  std::string scene;
  std::optional<int> frames;
  std::optional<float> seconds;
  std::string script;
  bool dumpState = false;
  std::vector<std::string> watch;
  std::string screenshot;
  std::string contentDir = CA_CONTENT_DIR;
  std::string mode;  // a run chosen on the command line: --mode, --level, --car
  int level = 1;
  std::optional<int> car;
  bool autopilot = false;
  std::string ads;  // how the publisher SDK answers: reward, refuse or off; house ads in a window by default
  bool developerKeys = false;
  std::string language;  // this run's language instead of the settings' one
  std::string graphics;  // this run's graphics instead of the settings' ones
};

// NaN and infinities pass every range check; a frame count never reaches them.
const CLI::Validator kFinite(
    [](std::string& v) {
      double d = std::strtod(v.c_str(), nullptr);  // not a number at all: the range check says so
      // An empty string tells CLI11 that the value is accepted. The text echoed in the message is
      // cut to 40 characters.
      return std::isfinite(d) ? std::string() : "expected a finite number, got " + v.substr(0, 40);
    },
    "FINITE");

// The dump is JSON, which holds only UTF-8 text.
const CLI::Validator kUtf8(
    [](std::string& v) {
      // Dumping text that is not valid UTF-8 throws type_error. Trying it here refuses the path at
      // once, where otherwise the failure would come at the end of a run, when the report is
      // printed.
      try {
        (void)nlohmann::json(v).dump();
        return std::string();
      } catch (const nlohmann::json::type_error&) {
        return std::string("expected an object path in UTF-8");
      }
    },
    "UTF-8");

// runGame reads an empty dataDir as not given, so an empty path is refused here instead of quietly
// falling back to the default folder.
const CLI::Validator kNotEmpty([](std::string& v) { return v.empty() ? std::string("expected a folder, got an empty path") : ""; },
                               "NOT EMPTY");

// Binds each option to a field of o, which has to stay in place until parsing is over. Checks made
// here are relied on later: runGame uses the parsed mode and language without testing them.
void addRunOptions(CLI::App& app, RunOptions& o) {
  app.add_flag("--headless", o.headless, "Run without window or sound, 60 frames a second");
  app.add_option("--data-dir", o.dataDir, "Persistent data folder (default: $XDG_DATA_HOME/crash-arena)")->check(kNotEmpty);
  app.add_option("--seed", o.seed, "Seed of the random generator (headless default: 0)");
  app.add_option("--scene", o.scene, "Scene to start in (default: the first of the build order)");
  auto* frames = app.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::Range(0, 1 << 30));
  app.add_option("--seconds", o.seconds, "Quit after S seconds of unscaled frame time")
      ->check(kFinite & CLI::Range(0.0f, 1e9f))
      ->excludes(frames);
  app.add_option("--script", o.script, "Play timed input from FILE")->check(CLI::ExistingFile);
  app.add_flag("--dump-state", o.dumpState, "Print the state as JSON on exit");
  app.add_option("--watch", o.watch, "Add an object's active flag and settings to the dump (repeatable)")->check(kUtf8);
  app.add_option("--screenshot", o.screenshot, "Save a screenshot to FILE (PNG) at exit");
  app.add_option("--content", o.contentDir, "Folder with scenes/ and prefabs/")->check(CLI::ExistingDirectory);
  // A run picks its own scenes, so it cannot be combined with --scene. That exclusion is looked up
  // by name, which is why --scene has to be registered first. The pointer is kept so that --level
  // and --car can require this option.
  auto* mode = app.add_option("--mode", o.mode, "Start a run in this game mode: FREE, LEVEL or MEGA")
                   ->check(CLI::IsMember({"FREE", "LEVEL", "MEGA"}))
                   ->excludes("--scene");
  app.add_option("--level", o.level, "Level number of the run (default 1)")->check(CLI::Range(1, 1 << 30))->needs(mode);
  app.add_option("--car", o.car, "Garage car number of the run (default: the saved choice)")
      ->check(CLI::Range(1, 1 << 30))
      ->needs(mode);
  app.add_flag("--autopilot", o.autopilot, "Let the autopilot drive the player's car");
  app.add_option("--ads", o.ads,
                 "Ads: reward (every rewarded video pays at once; the default with --headless), refuse (every video "
                 "closes early), off (no publisher SDK); in a window the default is ads to watch")
      ->check(CLI::IsMember({"reward", "refuse", "off"}));
  app.add_flag("--dev-keys", o.developerKeys, "Developer keys in the race: P slows time, R restores it, S saves a screenshot");
  app.add_option("--language", o.language, "Speak this language for this run, not saving it: zh or en")
      ->check(CLI::IsMember({"zh", "en"}));
  app.add_option("--graphics", o.graphics, "Draw with this graphics quality for this run, not saving it: low, medium or high")
      ->check(CLI::IsMember({"low", "medium", "high"}));
}

// The publisher SDK starts with the game, unless --ads off; rewards reach
// the driving controls through the rewarded-ad bridge either way.
void startPublisherSdk(const RunOptions& o) {
  // Set ahead of the early return below, so that the controls have their bridge with --ads off as
  // well.
  ca::DrivingControls::showRewardedVideo = &ca::RewardManager::ShowRewardAD;
  // Without --ads the choice follows the display: headless pays rewards at once, while a window
  // shows house ads. The name house is not accepted on the command line, so it arises only from
  // this default.
  std::string ads = o.ads.empty() ? (o.headless ? "reward" : "house") : o.ads;
  if (ads == "off") return;
  ca::PublisherSdk::Start(ads == "reward"   ? ca::AdAnswer::Reward
                          : ads == "refuse" ? ca::AdAnswer::Refuse
                                            : ca::AdAnswer::House);
}

// Works in stages: check the inputs, set the process-wide state, build the engine and platform,
// load the first scene, then step frames until a limit or a quit request. Returns 0 after a normal
// run, kBadUsage for a bad script or run choice, and 1 when there is no scene to start or one does
// not load.
int runGame(const RunOptions& o) {
  // Whatever the command line names is checked before anything runs or is written.
  std::vector<ca::ScriptCommand> script;
  if (!o.script.empty()) {
    try {
      script = ca::Script::Load(o.script);
    } catch (const ca::ScriptError& e) {
      std::cerr << "crash-arena: " << e.what() << "\n";
      return kBadUsage;
    }
  }
  std::optional<ca::RunChoice> run;
  if (!o.mode.empty()) {
    // ParseMode is dereferenced without a test because the check on --mode has let through only
    // FREE, LEVEL and MEGA.
    run = ca::RunChoice{*ca::RunChoice::ParseMode(o.mode), o.level, o.car};
    try {
      ca::SceneFile files(o.contentDir);
      files.loadScene(ca::RunChoice::MenuScene);  // where the run starts: a missing one fails first
      // Works on the scene file alone, before the engine, the log or the data folder are touched,
      // so a refused choice leaves nothing behind.
      if (auto problem = run->checkAgainst(files.loadScene(ca::RunChoice::RaceScene))) {
        std::cerr << "crash-arena: " << *problem << "\n";
        return kBadUsage;
      }
    } catch (const ca::SceneError& e) {
      std::cerr << "crash-arena: " << e.what() << "\n";
      return 1;
    }
  }

  // Has to come before the log and the settings, as the log's path is taken from this folder on
  // the next line.
  if (!o.dataDir.empty()) ca::DataFolder::Set(o.dataDir);
  ca::Log::ToFile(ca::DataFolder::path() / "crash-arena.log");
  ca::GameSettings::Load();
  // Comes after the settings are loaded, which would otherwise replace the language chosen for
  // this run.
  if (!o.language.empty()) ca::StringTable::SetLanguage(*ca::StringTable::Parse(o.language));
  // Headless runs use seed 0 and so draw the same random sequence each time, while a window gets a
  // new seed. An explicit --seed wins in both cases, including --seed 0.
  uint32_t seed = o.seed ? *o.seed : (o.headless ? 0u : std::random_device{}());
  ca::Random::InitState(seed);
  ca::Autopilot::engaged = o.autopilot;
  ca::ScreenShotTaker::developerKeys = o.developerKeys;

  ca::Engine engine{ca::Engine::Settings{o.contentDir}};
  std::optional<ca::RenderQuality> graphics;
  // Stays empty without --graphics, which tells the platform that the command line made no choice.
  if (!o.graphics.empty()) graphics = ca::RenderQuality::Named(o.graphics);
  auto platform = CreatePlatform(engine, PlatformOptions{o.headless, o.screenshot, graphics});
  std::optional<ca::ScriptPlayer> player;
  if (!o.script.empty()) {
    player.emplace(std::move(script));
    // The engine is given the address of the player inside the optional, so player must not be
    // reset or reassigned until it has been removed again.
    engine.addSystem(&*player);
  }

  startPublisherSdk(o);

  std::string scene = o.scene;
  // A chosen run loads its scenes through RunChoice, so the build order is consulted only when
  // neither --mode nor --scene says where to start.
  if (!run && scene.empty()) {
    const auto& order = engine.scenes().buildOrder();
    if (order.empty()) {
      std::cerr << "crash-arena: no scene to start: the build order is empty and --scene is not given\n";
      return 1;
    }
    scene = order.front();
  }
  std::optional<std::string> problem;
  try {
    if (run)
      problem = run->start(engine.scenes());
    else
      engine.scenes().loadNow(scene);
  } catch (const ca::SceneError& e) {
    std::cerr << "crash-arena: " << e.what() << "\n";
    return 1;
  }
  // The scenes loaded but do not suit the choice, so this counts as bad usage, unlike the load
  // failure above.
  if (problem) {
    std::cerr << "crash-arena: " << *problem << "\n";
    return kBadUsage;
  }

  // Summed in double, since adding many small frame lengths in float would lose precision over a
  // long run.
  double elapsed = 0;
  int frame = 0;
  while (!engine.quitRequested()) {
    // Both limits are tested before the frame, so --frames 0 or --seconds 0 still loads the scene
    // and can dump its state, but runs no frame.
    if (o.frames && frame >= *o.frames) break;
    // The small margin absorbs rounding in the sum; without it, a total that falls a hair short of
    // the limit would cost one extra frame.
    if (o.seconds && elapsed + 1e-9 >= *o.seconds) break;
    float dt = platform->nextFrameLength();
    engine.runFrame(dt);
    elapsed += dt;
    ++frame;
  }
  platform->finish();
  // Taken while the engine is alive, since the report reads the scene and its objects.
  if (o.dumpState) std::cout << StateReport(o.watch).dump(2) << std::endl;
  // player is declared after engine and is therefore destroyed before it; removing it here keeps
  // the engine from holding a pointer to a dead object during its own shutdown.
  if (player) engine.removeSystem(&*player);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Crash Arena: a car-stunt driving game"};
  app.set_help_all_flag("--help-all", "Show the help of every command");
  RunOptions run;
  addRunOptions(app, run);
  // Written by the subcommands' callbacks through the reference they keep, and returned when one
  // of them ran.
  int toolExit = 0;
  // Passes the field itself and not a copy, so that validate sees the folder named by --content.
  AddValidateCommand(app, run.contentDir, toolExit);
  AddSaveCommand(app, toolExit);
  // Tools that share the command line are subcommands; each runs from its callback.
  try {
    // The tools do their whole work inside this call, as CLI11 runs a subcommand's callback at the
    // end of parsing.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Both help requests derive from ParseError, so they must be caught before it; otherwise
    // asking for help would end with the status for bad usage.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called to print the message; the status CLI11 returns is dropped so that bad usage gives 2
    // whatever the kind of error.
    app.exit(e);
    return kBadUsage;
  }
  // Without a subcommand the options describe a game to run; with one, the tool has already
  // finished and only its status is left to pass on.
  if (app.get_subcommands().empty()) return runGame(run);
  return toolExit;
}
