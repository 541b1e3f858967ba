#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"

namespace ca {

// One environment control: its price, and its lock overlay hidden once the
// environment is unlocked. The overlay shows as the scene has it until then.
class EnvironmentLockController : public Behaviour {
  CA_COMPONENT(EnvironmentLockController)
 public:
  int EnvironmentId = 1;
  Ref<GameObject> lockOverLay;
  Ref<Text> priceText;

  void OnEnable() override;
};

}  // namespace ca
