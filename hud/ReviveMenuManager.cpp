/*
 * Holds a lost run frozen while the player chooses between a rewarded video and giving up. Both
 * answers close the prompt, undo the freeze and then pass the outcome to the HUD, which carries it
 * out.
 */
#include "hud/ReviveMenuManager.h"

#include "ads/ADManager.h"
#include "ads/RewardManager.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "hud/HudMenuManager.h"
#include "hud/RunExits.h"

namespace ca {

CA_REGISTER_COMPONENT(ReviveMenuManager)

void ReviveMenuManager::DeclareSchema(SchemaBuilder<ReviveMenuManager>& s) {
  s.op("YesRevive", &ReviveMenuManager::YesRevive)
      .op("Revive", &ReviveMenuManager::Revive)
      .op("NoRevive", &ReviveMenuManager::NoRevive);
}

void ReviveMenuManager::OnEnable() {
  RunExits::Freeze();
  ADManager::Instance().ShowWhiteAd();
}

void ReviveMenuManager::YesRevive() {
  // The callback may outlive this object, so it holds a Ref it can test instead of a raw this.
  Ref<ReviveMenuManager> self = this;
  RewardManager::ShowRewardAD([self] {
    // The reward may come after the scene (and this prompt) has gone.
    if (ReviveMenuManager* prompt = self.get()) prompt->Revive();
  });
}

void ReviveMenuManager::Revive() {
  gameObject().SetActive(false);
  // Time and sound are restored before the HUD is called, so whatever the HUD sets there is not
  // overwritten, and the freeze ends even without a HUD.
  Time::timeScale = 1;
  RunExits::RestoreSound();
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    hud->Revive();
  else
    Log::Error("ReviveMenuManager: no HUD to revive the run");
}

void ReviveMenuManager::NoRevive() {
  gameObject().SetActive(false);
  Time::timeScale = 1;
  RunExits::RestoreSound();
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    hud->GameOverByNoRevive();
  else
    Log::Error("ReviveMenuManager: no HUD to end the run");
}

}  // namespace ca
