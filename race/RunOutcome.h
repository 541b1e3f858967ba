#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// How a run ends, and the run flags (MConstants::isGameOver, isPlayerWin):
// a lost run (health, time, the finish barrier) opens the revive prompt, a
// won one the result screen; the finish trigger opens the result screen
// after a wait; a completed level freezes the car, then shows the result. A
// revive gives the run back. The flags clear when a race scene is created.
class RunOutcome : public Behaviour {
  CA_COMPONENT(RunOutcome)
 public:
  static inline SceneSingleton<RunOutcome> instance;
  static constexpr float FreezeDelay = 1.0f;
  static constexpr float ResultDelay = 4.0f;

  void Awake() override;

  // Ends the run: the result screen when it is won, else the revive prompt.
  void GameOver();
  // Ends the run on the result screen, won or lost.
  void GameOverByNoRevive();
  // Ends the run now; the result screen opens after ResultDelay, won or lost
  // by isPlayerWin as it stands then.
  void GameOverByFinish();
  // Wins the run: the car freezes after FreezeDelay, the result screen opens after ResultDelay.
  void GameComplete();
  // Stops the player's car ("PlayerMain") where it is.
  void FreezVehicle();
  // Continues a lost run: full health, the clock's whole allowance, time running, the car repaired.
  void Revive();
};

}  // namespace ca
