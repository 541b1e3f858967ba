#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "hud/PauseMenuManager.h"

namespace ca {

// Escape (and a controller's Start, which arrives as Escape) pauses a run
// that has not ended and resumes a paused one.
class PauseKey : public Behaviour {
  CA_COMPONENT(PauseKey)
 public:
  Ref<PauseMenuManager> pauseMenu;

  void Update() override;
};

}  // namespace ca
