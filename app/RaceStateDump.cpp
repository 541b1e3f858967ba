// The "race" section of --dump-state: how the run stands.
#include <nlohmann/json.hpp>

#include "engine/platform/StateDump.h"
#include "hud/GameOverMenuManager.h"
#include "hud/HudMenuManager.h"
#include "race/Timer.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {
namespace {

// Null means that no panel is assigned, while false means an assigned panel is switched off.
nlohmann::json PanelActive(const Ref<GameObject>& panel) {
  return panel ? nlohmann::json(panel->activeSelf()) : nlohmann::json(nullptr);
}

// Collects the section from three independent sources, the HUD, the clock and the vehicle spawner.
// Each may be absent, and its fields then keep their starting values.
nlohmann::json RaceSection() {
  HudMenuManager* hud = HudMenuManager::instance.get();
  Timer* clock = Timer::Instance.get();
  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  if (!hud && !clock && !spawner) return nullptr;  // not in a race scene
  // Every key is set up front, so a reader finds the same keys whichever objects exist; null
  // stands for unknown.
  nlohmann::json out = {{"health", nullptr},        {"clockElapsed", nullptr},   {"clockShown", nullptr},
                        {"resultPanel", nullptr},   {"revivePanel", nullptr},    {"loadingPanel", nullptr},
                        {"playerCar", nullptr},     {"playerPosition", nullptr}, {"playerSpeedKmh", nullptr},
                        {"resultVariant", nullptr}, {"starsShown", 0},           {"paused", false}};
  if (hud) {
    out["health"] = hud->currentHealth;
    out["resultPanel"] = PanelActive(hud->gameOverMenu);
    GameOverMenuManager* result = hud->gameOverMenu ? hud->gameOverMenu->GetComponent<GameOverMenuManager>() : nullptr;
    if (result) {
      std::string variant = result->variant();
      // An empty variant leaves resultVariant null instead of writing an empty string.
      if (!variant.empty()) out["resultVariant"] = variant;
      out["starsShown"] = result->starsShown();
    }
    out["revivePanel"] = PanelActive(hud->reviveMenu);
    out["loadingPanel"] = PanelActive(hud->loading);
  }
  if (clock) {
    out["clockElapsed"] = clock->time;
    if (clock->timerLabel) out["clockShown"] = clock->timerLabel->text;
  }
  // Asks for the menu's state within the hierarchy, whereas the panels above report their own
  // switch.
  if (spawner && spawner->PauseMenu) out["paused"] = spawner->PauseMenu->activeInHierarchy();
  // Without a spawner or a spawned car, the name, position and speed all stay null.
  if (GameObject* car = spawner ? spawner->player.get() : nullptr) {
    Vector3 p = car->transform().position();
    out["playerCar"] = car->name;
    out["playerPosition"] = {p.x, p.y, p.z};
    if (CarController* controller = car->GetComponent<CarController>()) out["playerSpeedKmh"] = controller->speed;
  }
  return out;
}

// Initialising this constant adds the section during static initialisation, so no other code has
// to call in here. The comma expression discards the result of Add and yields true.
[[maybe_unused]] const bool registered = (StateDump::Add("race", &RaceSection), true);

}  // namespace
}  // namespace ca
