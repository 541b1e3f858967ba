#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The rating popup: first asks whether the player enjoys the game (UI1),
// then invites them to rate it (UI2) and opens the store page.
class RateUIMenuManager : public Behaviour {
  CA_COMPONENT(RateUIMenuManager)
 public:
  Ref<GameObject> UI1, UI2;

  void OnEnable() override;
  void enjoyingGame();
  void closeRateUs();
  void RateUSURL();
  void NeverShoRateUS();
};

}  // namespace ca
