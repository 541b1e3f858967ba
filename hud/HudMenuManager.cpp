/*
 * Keeps the player's health and drives the in-race readouts, but leaves the decision on how a run
 * ends to RunOutcome. Damage that empties the bar goes out through GameOver to the outcome; the
 * RaceOverlay methods are the way back, opening panels, offering time or refilling health. Awake
 * must have run for either direction to find the HUD, since it claims the instance and registers
 * the overlay. Panels and texts are optional, and each is tested before use.
 */
#include "hud/HudMenuManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/StringTable.h"
#include "drive/CarOrbitCamera.h"
#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(HudMenuManager)

void HudMenuManager::DeclareSchema(SchemaBuilder<HudMenuManager>& s) {
  s.field("currentHealth", &HudMenuManager::currentHealth)
      .field("gameOverMenu", &HudMenuManager::gameOverMenu)
      .field("reviveMenu", &HudMenuManager::reviveMenu)
      .field("loading", &HudMenuManager::loading)
      .field("PlayerHealth", &HudMenuManager::PlayerHealth)
      .field("CameraTutorial", &HudMenuManager::CameraTutorial)
      .field("buttonsToHide", &HudMenuManager::buttonsToHide)
      .field("UiText", &HudMenuManager::UiText)
      .field("AirTimeText", &HudMenuManager::AirTimeText)
      .field("BestAirTimeText", &HudMenuManager::BestAirTimeText)
      .op("refreshHealth", &HudMenuManager::refreshHealth)
      .op("AddHealth", &HudMenuManager::AddHealth)
      .op("doDamage", &HudMenuManager::doDamage)
      .op("AddTime", &HudMenuManager::AddTime)
      .op("UpdateAirTimeText", &HudMenuManager::UpdateAirTimeText)
      .op("SaveAirTime", &HudMenuManager::SaveAirTime)
      .op("GameOver", &HudMenuManager::GameOver)
      .op("GameOverByNoRevive", &HudMenuManager::GameOverByNoRevive)
      .op("GameOverByFinish", &HudMenuManager::GameOverByFinish)
      .op("GameComplete", &HudMenuManager::GameComplete)
      .op("FreezVehicle", &HudMenuManager::FreezVehicle)
      .op("Revive", &HudMenuManager::Revive)
      .op("WrongWay", &HudMenuManager::WrongWay)
      .op("RightWay", &HudMenuManager::RightWay)
      .op("LapComplete", &HudMenuManager::LapComplete)
      .op("LapCompleteRemove", &HudMenuManager::LapCompleteRemove)
      .op("updatePos", &HudMenuManager::updatePos);
}

std::string HudMenuManager::FloatText(float value) {
  char buf[64];
  // Fixed notation keeps exponents out of ordinary values, so 12.5 gives "12.5" and 12 gives "12";
  // from 1e15 up the general form may use an exponent.
  auto format = std::abs(value) < 1e15f ? std::chars_format::fixed : std::chars_format::general;
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, format);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void HudMenuManager::Awake() {
  instance.claim(*this);
  RaceOverlay::Register(this);
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA)
    for (const Ref<GameObject>& button : buttonsToHide)
      if (button) button->SetActive(false);
  refreshHealth();
  if (PlayerDataController::Instance) showBestAirTime();
  // The callback is held by the camera class, not by this object, so it looks the HUD up when it
  // runs instead of capturing a pointer that could outlive it.
  CarOrbitCamera::onEnabled = [](CarOrbitCamera&) {
    // The camera tutorial belongs to the first two levels.
    HudMenuManager* hud = instance.get();
    if (MConstants::CurrentLevelNumber <= 2 && hud && hud->CameraTutorial) hud->CameraTutorial->SetActive(true);
  };
}

// Pairs with the Register call in Awake.
void HudMenuManager::OnDestroy() { RaceOverlay::Unregister(this); }

void HudMenuManager::showBestAirTime() {
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (BestAirTimeText && store && store->playerData) BestAirTimeText->text = FloatText(store->playerData->BestAirTime);
}

void HudMenuManager::refreshHealth() {
  // The bar takes a fraction: 60 health fills 0.6 of it.
  if (PlayerHealth) PlayerHealth->fillAmount = currentHealth / MAX_HEALTH;
}

void HudMenuManager::AddHealth(float health) {
  // No check of the run state: a heal after the end still fills the bar.
  currentHealth = std::min(currentHealth + health, MAX_HEALTH);
  refreshHealth();
}

// At 20 a hit, the fifth hit from full health reaches 0 and ends the run. There is no run-state
// check here, so a call at or below 0 asks for GameOver again; CarDamage does its own check first.
void HudMenuManager::doDamage() {
  currentHealth -= Damage;
  refreshHealth();
  if (currentHealth <= 0) {
    // Set before GameOver so that whatever it opens already reads the run as lost.
    MConstants::isPlayerWin = false;
    GameOver();
  }
}

void HudMenuManager::AddTime() {
  // Adds to the shared total, so repeated calls accumulate: two give 40 seconds.
  MConstants::AdditionalTime += AddedSeconds;
  if (UiText) UiText->SetActive(false);
}

void HudMenuManager::UpdateAirTimeText(float Time) {
  // Clamped so that a huge score cannot overflow the conversion.
  float clamped = std::clamp(Time, -2e9f, 2e9f);
  // The cast drops the fraction, so 12.9 is shown as 12.
  std::string text = StringTable::Format("hud.airTime", {std::to_string(static_cast<int>(clamped))});
  for (const Ref<Text>& readout : AirTimeText) {
    if (!readout) continue;
    readout->text = text;
    readout->gameObject().SetActive(true);
  }
}

// With a best of 12, a time of 12.7 passes the comparison but stores 12 again, while 13.2 stores
// 13. The running readouts are hidden even when there is no record.
void HudMenuManager::SaveAirTime(float Time) {
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (store && store->playerData) {
    // Compared untruncated, stored whole; the next save writes it.
    if (Time > store->playerData->BestAirTime) store->playerData->BestAirTime = std::trunc(Time);
    showBestAirTime();
  }
  for (const Ref<Text>& readout : AirTimeText)
    if (readout) readout->gameObject().SetActive(false);
}

void HudMenuManager::show(const Ref<GameObject>& panel, const char* name) {
  if (panel)
    panel->SetActive(true);
  else
    Log::Error(std::string("HudMenuManager: ") + name + " is not set; the run ends without its screen");
}

// Looked up on every call; a null result makes the forwarding operations below do nothing beyond
// the logged error.
RunOutcome* HudMenuManager::outcome() {
  RunOutcome* o = RunOutcome::instance.get();
  if (!o) Log::Error("HudMenuManager: the race scene has no RunOutcome; the run's end is not handled");
  return o;
}

void HudMenuManager::GameOver() {
  if (RunOutcome* o = outcome()) o->GameOver();
}

void HudMenuManager::GameOverByNoRevive() {
  if (RunOutcome* o = outcome()) o->GameOverByNoRevive();
}

void HudMenuManager::GameOverByFinish() {
  if (RunOutcome* o = outcome()) o->GameOverByFinish();
}

void HudMenuManager::GameComplete() {
  if (RunOutcome* o = outcome()) o->GameComplete();
}

void HudMenuManager::FreezVehicle() {
  if (RunOutcome* o = outcome()) o->FreezVehicle();
}

void HudMenuManager::Revive() {
  if (RunOutcome* o = outcome()) o->Revive();
}

void HudMenuManager::ShowResult() { show(gameOverMenu, "gameOverMenu"); }

void HudMenuManager::ShowRevive() { show(reviveMenu, "reviveMenu"); }

// The return value tells the caller whether a prompt was there to switch on.
bool HudMenuManager::OfferTime() {
  if (!UiText) return false;
  UiText->SetActive(true);
  return true;
}

// Tests the whole hierarchy, so a prompt under a hidden parent does not count as offered.
bool HudMenuManager::TimeOffered() const { return UiText && UiText->activeInHierarchy(); }

void HudMenuManager::Revived() {
  // Assigned, not added, because hits may have left the health below 0.
  currentHealth = MAX_HEALTH;
  refreshHealth();
}

}  // namespace ca
