/*
 * Shows the reward and the current rank plus one without storing either, until giveReward adds
 * both to the record and saves it.
 */
#include "menus/LevelUpMenuManager.h"

#include <string>

#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(LevelUpMenuManager)

void LevelUpMenuManager::DeclareSchema(SchemaBuilder<LevelUpMenuManager>& s) {
  s.field("Reward", &LevelUpMenuManager::Reward)
      .field("requiredCoins", &LevelUpMenuManager::requiredCoins)
      .field("rankText", &LevelUpMenuManager::rankText)
      .op("giveReward", &LevelUpMenuManager::giveReward);
}

void LevelUpMenuManager::OnEnable() {
  if (requiredCoins) requiredCoins->text = std::to_string(Reward);
  PlayerDataSerializeable* p = MenuRecord::Get("LevelUpMenuManager");
  if (p && rankText) rankText->text = std::to_string(RecordBounds::Add(p->Rank, 1));
}

void LevelUpMenuManager::giveReward() {
  PlayerDataSerializeable* p = MenuRecord::Get("LevelUpMenuManager");
  if (!p) return;
  p->PlayerGold = RecordBounds::Add(p->PlayerGold, Reward);
  p->Rank = RecordBounds::Add(p->Rank, 1);
  // Get returns a record only when Instance is set, so Instance needs no check of its own here.
  // Save comes last so that the record already holds both new values.
  PlayerDataController::Instance->Save();
}

}  // namespace ca
