// The race scene drawn in this process in a real window: what the renderer
// does while the race loads and while it is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/RunChoice.h"
#include "core/MConstants.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/input/Taps.h"
#include "engine/object/GameObject.h"
#include "engine/render/Occluder.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/Display.h"
#include "drive/AiCarController.h"
#include "drive/CarDestruction.h"
#include "race/CheckPoint.h"
#include "track/ExplosionController.h"
#include "vehicles/Autopilot.h"
#include "vehicles/EnemySelfCreater.h"
#include "vehicles/VehicleSpawner.h"

using namespace ca;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A run at high in a 320 × 180 window, the autopilot driving; the renderer
// draws once the test adds it to the engine.
struct WindowedRace {
  std::unique_ptr<SdlWindow> window = SdlWindow::Open({"race test", 320, 180, false, false});
  std::optional<gl::GlRenderer> renderer;
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};

  bool start(MConstants::GAME_MODES mode, int level) {
    MConstants::isGameStarted = MConstants::isGameOver = MConstants::isPlayerWin = false;
    if (!window) return false;
    renderer.emplace(*window);
    if (!renderer->ok()) return false;
    renderer->setQuality(*RenderQuality::Named("high"));
    Autopilot::engaged = true;
    Random::InitState(0);
    RunChoice run{mode, level, std::nullopt};
    return run.start(engine.scenes()) == std::nullopt;
  }

  // Leaves the game's globals as the next test expects, also after a failed assertion.
  ~WindowedRace() {
    if (renderer) engine.removeSystem(&*renderer);
    Autopilot::engaged = false;
    MConstants::isGameStarted = MConstants::isGameOver = false;
    Screen::width = 1280;
    Screen::height = 720;
  }
};

// Every shader program a race draws with is compiled while it loads: none
// in its first seconds of play, while the cars leave the start, the course
// comes out of the haze and the rivals' shadows fall on it.
TEST(RaceInAWindow, EveryShaderProgramIsCompiledAsTheRaceLoadsAndNoneInPlay) {
  CA_SKIP_WITHOUT_DISPLAY();
  struct Case {
    const char* name;
    MConstants::GAME_MODES mode;
    int level;
    const char* quality;
  };
  const Case cases[] = {{"lap race, high", MConstants::GAME_MODES::LEVEL, 6, "high"},
                        {"free area, medium", MConstants::GAME_MODES::FREE, 1, "medium"}};
  for (const Case& c : cases) {
    MConstants::isGameStarted = MConstants::isGameOver = MConstants::isPlayerWin = false;
    auto window = SdlWindow::Open({"race test", 320, 180, false, false});
    ASSERT_TRUE(window);
    gl::GlRenderer renderer(*window);
    ASSERT_TRUE(renderer.ok());
    renderer.setQuality(*RenderQuality::Named(c.quality));
    Engine engine{Engine::Settings{CA_CONTENT_DIR}};
    engine.addSystem(&renderer);
    Autopilot::engaged = true;
    Random::InitState(0);
    RunChoice run{c.mode, c.level, std::nullopt};
    ASSERT_EQ(run.start(engine.scenes()), std::nullopt) << c.name;
    engine.runFrame(kFrame);
    int loaded = renderer.programsCompiled();
    EXPECT_GE(loaded, 4) << c.name << ": lit, shadowed, textured, in the haze and not";
    for (int i = 0; i < 600; ++i) {
      if (GameObject* skip = GameObject::Find("HUD/MissionInfo/Skip"); skip && i == 5) Taps::Tap(*skip);
      engine.runFrame(kFrame);
    }
    EXPECT_TRUE(MConstants::isGameStarted) << c.name;
    EXPECT_EQ(renderer.programsCompiled(), loaded) << c.name << ": compiled in play";
    engine.removeSystem(&renderer);
    Autopilot::engaged = false;
  }
  MConstants::isGameStarted = MConstants::isGameOver = false;
  Screen::width = 1280;
  Screen::height = 720;
}

// What a race makes in play from the templates standing switched off in its
// scene (a fresh player's car, every rival kind, loose parts of every car,
// every explosion) and the green of a passed checkpoint draw with no program
// compiled and no driver state drawn for the first time then.
TEST(RaceInAWindow, WhatARaceSpawnsInPlayWasDrawnAsItLoaded) {
  CA_SKIP_WITHOUT_DISPLAY();
  WindowedRace race;
  ASSERT_TRUE(race.start(MConstants::GAME_MODES::LEVEL, 6));
  gl::GlRenderer& renderer = *race.renderer;
  Engine& engine = race.engine;
  engine.addSystem(&renderer);
  for (int i = 0; i < 30; ++i) {
    if (GameObject* skip = GameObject::Find("HUD/MissionInfo/Skip"); skip && i == 5) Taps::Tap(*skip);
    engine.runFrame(kFrame);
  }
  const int compiled = renderer.programsCompiled(), states = renderer.statesDrawn();
  auto* spawner = GameObject::FindObjectOfType<VehicleSpawner>();
  ASSERT_TRUE(spawner);
  spawner->SpSpawn();
  engine.runFrame(kFrame);
  GameObject* player = spawner->player.get();
  ASSERT_TRUE(player);
  int rivals = 0;
  for (EnemySelfCreater* creator : GameObject::FindObjectsOfType<EnemySelfCreater>(true))
    for (const Ref<AiCarController>& kind : creator->eneyVehicle) {
      if (!kind) continue;
      GameObject* copy = GameObject::Instantiate(kind->gameObject(), player->transform().position() + Vector3{3.0f * ++rivals, 1, 0},
                                                 player->transform().rotation());
      copy->SetActive(true);
    }
  EXPECT_GT(rivals, 0);
  for (int i = 0; i < 30; ++i) engine.runFrame(kFrame);
  int broken = 0;
  for (CarDestruction* car : GameObject::FindObjectsOfType<CarDestruction>()) car->BreakApart(), ++broken;
  EXPECT_GT(broken, rivals);
  for (ExplosionController* e : GameObject::FindObjectsOfType<ExplosionController>(true)) e->Explode();
  for (CheckPoint* point : GameObject::FindObjectsOfType<CheckPoint>(true)) CheckPoint::PaintGreen(point->gameObject());
  for (int i = 0; i < 120; ++i) engine.runFrame(kFrame);
  EXPECT_EQ(renderer.programsCompiled(), compiled);
  EXPECT_EQ(renderer.statesDrawn(), states);
}

// On the tallest tower the decks' occluders leave out much of the ground and
// the tower's body as the car climbs, crosses the top and comes down, and
// every picture is the same to the pixel as with every occluder switched off.
TEST(RaceInAWindow, OnTheTallestTowerTheOccludersLeaveOutOnlyWhatNoPixelShows) {
  CA_SKIP_WITHOUT_DISPLAY();
  WindowedRace race;
  ASSERT_TRUE(race.start(MConstants::GAME_MODES::MEGA, 15));
  gl::GlRenderer& renderer = *race.renderer;
  Engine& engine = race.engine;
  for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
  if (GameObject* skip = GameObject::Find("HUD/MissionInfo/Skip")) Taps::Tap(*skip);
  for (int i = 0; i < 10 * 60; ++i) engine.runFrame(kFrame);  // to the tower's foot, undrawn
  engine.addSystem(&renderer);
  std::vector<Occluder*> occluders = GameObject::FindObjectsOfType<Occluder>();
  EXPECT_GE(occluders.size(), 5u) << "every deck has one";
  auto switchAll = [&](bool on) {
    for (Occluder* o : occluders) o->setEnabled(on);
  };
  int mostLeftOut = 0;
  for (int moment = 0; moment < 8; ++moment) {
    for (int i = 0; i < 3 * 60; ++i) engine.runFrame(kFrame);
    gl::GlRenderer::Picture culled = renderer.Capture(1);
    int leftOut = renderer.stats().occluded;
    switchAll(false);
    gl::GlRenderer::Picture whole = renderer.Capture(1);
    switchAll(true);
    EXPECT_EQ(renderer.stats().occluded, 0);
    ASSERT_FALSE(culled.rgba.empty());
    EXPECT_TRUE(culled.rgba == whole.rgba) << "at " << 10 + 3 * (moment + 1) << " s, with " << leftOut << " pieces left out";
    mostLeftOut = std::max(mostLeftOut, leftOut);
  }
  EXPECT_GE(mostLeftOut, 50) << "climbing the deck, most of the ground lies behind it";
}

}  // namespace
