#pragma once
#include <string>

#include "core/PlayerEnvironment.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "menus/MainMenuManager.h"

namespace ca {

// Environment selection: an unlocked environment loads at once; a locked one
// offers its purchase with gold, or tells how much gold is missing.
class EnviornmentSelectionMenu : public Behaviour {
  CA_COMPONENT(EnviornmentSelectionMenu)
 public:
  Ref<MainMenuManager> menuManger;

  // The race scene of environment 1, 2 or 3; nothing for any other number.
  static const std::string* SceneOf(int environment);

  void SelectEnviornMent(int id);
  void UnlockEnviornment();

 private:
  static bool CanBuy(const PlayerEnvironment& e);
};

}  // namespace ca
