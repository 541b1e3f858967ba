#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"

namespace ca {

// The environment purchase popup: the selected environment's price in gold.
class EnvironmentPopupManager : public Behaviour {
  CA_COMPONENT(EnvironmentPopupManager)
 public:
  Ref<Text> requiredCoins;

  void OnEnable() override;
};

}  // namespace ca
