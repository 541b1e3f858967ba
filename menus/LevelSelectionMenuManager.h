#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "menus/LevelUIController.h"
#include "menus/MainMenuManager.h"

namespace ca {

// The level selection: a click on a playable level selects it and loads the
// race scene on a later frame behind the loading popup; a click on the next
// locked level offers to unlock it.
class LevelSelectionMenuManager : public Behaviour {
  CA_COMPONENT(LevelSelectionMenuManager)
 public:
  static inline Ref<LevelSelectionMenuManager> Instance;

  Ref<MainMenuManager> menuManger;
  std::vector<Ref<LevelUIController>> levelsList;

  void Awake() override;
  void OnEnable() override;

  void onLevelClick(LevelUIController& level);
  void UnlockLevel();
  void UnlockLevelButtonClik();
  void SelectEnviornMent();
  void LoadLevel();
};

}  // namespace ca
