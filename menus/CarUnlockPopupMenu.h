#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"

namespace ca {

// The buy and upgrade confirmations: the selected car's unlock price (gold)
// or, on the upgrade popup, its upgrade price (cash).
class CarUnlockPopupMenu : public Behaviour {
  CA_COMPONENT(CarUnlockPopupMenu)
 public:
  Ref<Text> requiredCoins;
  bool isUpgrade = false;

  void OnEnable() override;
};

}  // namespace ca
