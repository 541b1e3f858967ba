#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The pause menu: while it is open the run creeps at a thousandth of its
// speed in silence; it resumes, replays the level or returns to the menu scene.
class PauseMenuManager : public Behaviour {
  CA_COMPONENT(PauseMenuManager)
 public:
  void OnEnable() override;
  void Resume();
  void Retry();
  void Continue();
};

}  // namespace ca
