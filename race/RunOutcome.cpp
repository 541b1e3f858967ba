/*
 * Turns the end of a run into flags first and screens second. Each ending sets
 * MConstants::isGameOver at once, which stops Timer's clock, then opens a RaceOverlay screen
 * directly or through a delayed Invoke. GameOver picks the screen from isPlayerWin, so that flag
 * has to be set before it is called.
 */
#include "race/RunOutcome.h"

#include "core/MConstants.h"
#include "drive/DrivingControls.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "race/RaceOverlay.h"
#include "race/Timer.h"

namespace ca {

CA_REGISTER_COMPONENT(RunOutcome)

void RunOutcome::DeclareSchema(SchemaBuilder<RunOutcome>& s) {
  // Some of these names are also passed as strings to Invoke below, so a rename has to change both
  // places.
  s.op("GameOver", &RunOutcome::GameOver)
      .op("GameOverByNoRevive", &RunOutcome::GameOverByNoRevive)
      .op("GameOverByFinish", &RunOutcome::GameOverByFinish)
      .op("GameComplete", &RunOutcome::GameComplete)
      .op("FreezVehicle", &RunOutcome::FreezVehicle)
      .op("Revive", &RunOutcome::Revive);
}

namespace {

RaceOverlay* Overlay() {
  RaceOverlay* overlay = RaceOverlay::Current();
  if (!overlay) Log::Error("RunOutcome: no race overlay to show how the run ends");
  return overlay;
}

}  // namespace

void RunOutcome::Awake() {
  instance.claim(*this);
  MConstants::isGameOver = false;
  MConstants::isPlayerWin = false;
}

void RunOutcome::GameOver() {
  MConstants::isGameOver = true;
  if (RaceOverlay* overlay = Overlay()) {
    if (MConstants::isPlayerWin)
      overlay->ShowResult();
    else
      overlay->ShowRevive();
  }
}

void RunOutcome::GameOverByNoRevive() {
  MConstants::isGameOver = true;
  if (RaceOverlay* overlay = Overlay()) overlay->ShowResult();
}

void RunOutcome::GameOverByFinish() {
  MConstants::isGameOver = true;
  Invoke("GameOverByNoRevive", ResultDelay);
}

void RunOutcome::GameComplete() {
  MConstants::isPlayerWin = true;
  MConstants::isGameOver = true;
  Invoke("FreezVehicle", FreezeDelay);
  // By then the freeze, due at 1 second, has had 3 seconds to show; GameOver finds isPlayerWin set
  // and opens the result screen.
  Invoke("GameOver", ResultDelay);
}

void RunOutcome::FreezVehicle() {
  GameObject* car = GameObject::FindWithTag("PlayerMain");
  if (!car) return;
  // A kinematic body no longer answers to forces, so the car stays put behind the result screen.
  if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->setIsKinematic(true);
}

void RunOutcome::Revive() {
  if (RaceOverlay* overlay = Overlay()) overlay->Revived();
  // The whole allowance, bonuses included, is available again.
  if (Timer* clock = Timer::Instance.get()) clock->resetTime();
  // Timer::FixedUpdate counts again from here, starting at the 0 that resetTime left.
  MConstants::isGameOver = false;
  ca::Time::timeScale = 1;
  if (DrivingControls* controls = DrivingControls::instance.get())
    controls->RepairPlayerCar();
  else
    Log::Error("RunOutcome: no driving controls to repair the player's car on revive");
}

}  // namespace ca
