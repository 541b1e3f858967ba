/*
 * Runs a two-step popup in which one object replaces the other, and each way out deactivates the
 * whole popup. Opening the store page or declining for good also sets a flag in the player record.
 */
#include "menus/RateUIMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/platform/Application.h"

namespace ca {

CA_REGISTER_COMPONENT(RateUIMenuManager)

void RateUIMenuManager::DeclareSchema(SchemaBuilder<RateUIMenuManager>& s) {
  s.field("UI1", &RateUIMenuManager::UI1)
      .field("UI2", &RateUIMenuManager::UI2)
      .op("enjoyingGame", &RateUIMenuManager::enjoyingGame)
      .op("closeRateUs", &RateUIMenuManager::closeRateUs)
      .op("RateUSURL", &RateUIMenuManager::RateUSURL)
      .op("NeverShoRateUS", &RateUIMenuManager::NeverShoRateUS);
}

namespace {
// Nothing is saved here: the flag reaches the file with the next save.
void MarkRated() {
  // Without a store or a record the answer is dropped.
  if (PlayerDataController* store = PlayerDataController::Instance.get(); store && store->playerData)
    store->playerData->isRateUSDone = true;
}
}  // namespace

// Every opening goes back to the first step, since enjoyingGame leaves the second one showing.
void RateUIMenuManager::OnEnable() {
  if (UI1) UI1->SetActive(true);
  if (UI2) UI2->SetActive(false);
}

void RateUIMenuManager::enjoyingGame() {
  if (UI1) UI1->SetActive(false);
  if (UI2) UI2->SetActive(true);
}

// Leaves the flag alone, so closing does not count as an answer.
void RateUIMenuManager::closeRateUs() { gameObject().SetActive(false); }

void RateUIMenuManager::RateUSURL() {
  gameObject().SetActive(false);
  Application::OpenURL(MConstants::RATE_US);
  // Set once the page has been requested; whether the player really rated is not known here.
  MarkRated();
}

void RateUIMenuManager::NeverShoRateUS() {
  gameObject().SetActive(false);
  MarkRated();
}

}  // namespace ca
