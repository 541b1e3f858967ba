#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"

namespace ca {

// The congratulation popup: shows a gold reward and pays it on collect.
class CongratsPopup : public Behaviour {
  CA_COMPONENT(CongratsPopup)
 public:
  int Reward = 50;
  Ref<Text> requiredCoins;

  void OnEnable() override;
  void giveReward();
};

}  // namespace ca
