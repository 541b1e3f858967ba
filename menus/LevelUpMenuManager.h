#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"

namespace ca {

// The level-up popup: shows the gold reward and the rank about to be
// reached, and pays both on collect.
class LevelUpMenuManager : public Behaviour {
  CA_COMPONENT(LevelUpMenuManager)
 public:
  int Reward = 50;
  Ref<Text> requiredCoins, rankText;

  void OnEnable() override;
  void giveReward();
};

}  // namespace ca
