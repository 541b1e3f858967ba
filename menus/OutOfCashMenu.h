#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"

namespace ca {

// The out-of-cash popup: how much gold the player still needs for the
// selected car (isCarBuy) or the selected environment, and how much they have.
class OutOfCashMenu : public Behaviour {
  CA_COMPONENT(OutOfCashMenu)
 public:
  static inline bool isCarBuy = false;

  Ref<Text> requiredCoins, totalCoins;

  void OnEnable() override;
};

}  // namespace ca
