// What the sun's shadows cost: frames of the race scene at 1280 × 720 in a
// window (under Xvfb, Mesa's software OpenGL), the autopilot driving the
// first mega level behind the chase camera, with the shadows off (0) and on (1).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "app/RunChoice.h"
#include "core/MConstants.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Taps.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiGlOverlay.h"
#include "vehicles/Autopilot.h"

namespace {

using namespace ca;

constexpr float kFrame = 1.0f / 60.0f;

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

void BM_RaceSceneFrame(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no DISPLAY (run under xvfb-run)");
  auto window = SdlWindow::Open({"bench", 1280, 720, false, true});
  if (!window) return state.SkipWithError("no window could be opened");
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  gl::GlRenderer renderer(*window);
  UiGlOverlay overlay;
  renderer.addOverlay(&overlay);
  engine.addSystem(&renderer);
  Autopilot::engaged = true;
  Random::InitState(0);
  RunChoice run{MConstants::GAME_MODES::MEGA, 1, std::nullopt};
  run.applyBeforeLoad();
  engine.scenes().loadNow(RunChoice::RaceScene);
  run.applyAfterLoad();
  for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
  // Past the story camera: the race starts behind the car.
  if (GameObject* skip = GameObject::Find("HUD/MissionInfo/Skip")) Taps::Tap(*skip);
  for (int i = 0; i < 60; ++i) engine.runFrame(kFrame);
  Light* sun = Light::sun();
  if (!sun) return state.SkipWithError("the race scene has no sun");
  sun->shadows = state.range(0) ? LightShadows::Soft : LightShadows::None;
  for (auto _ : state) {
    engine.runFrame(kFrame);
    glFinish();  // count the drawing, not just the commands
  }
  state.counters["drawn"] = renderer.stats().drawn;
  state.counters["shadow_casters"] = renderer.stats().shadowCasters;
  engine.removeSystem(&renderer);
  Autopilot::engaged = false;
}
BENCHMARK(BM_RaceSceneFrame)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
