#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "hud/PauseMenuManager.h"

namespace ca {

// The race scene's back key (Escape; a controller's Start or Back arrives as
// Escape). With a pause menu it pauses a run that has not ended and resumes a
// paused one, so a stray press never throws a run away: the pause menu is the
// way back to the menus. Without one it loads the menu scene at once.
class BackController : public Behaviour {
  CA_COMPONENT(BackController)
 public:
  static constexpr const char* MenuScene = "UIScene";
  Ref<PauseMenuManager> pauseMenu;

  void Update() override;
};

// The menu scene's back key: quits the game. Hides its `back` object when shown.
class OnBack : public Behaviour {
  CA_COMPONENT(OnBack)
 public:
  Ref<GameObject> back;

  void OnEnable() override;
  void Update() override;
};

}  // namespace ca
