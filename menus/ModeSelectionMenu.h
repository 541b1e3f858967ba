#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The mode selection menu: 1 free driving and 3 the mega ramp start the race
// scene at once; 2 (numbered levels) goes on to environment and level selection.
class ModeSelectionMenu : public Behaviour {
  CA_COMPONENT(ModeSelectionMenu)
 public:
  void SelectMode(int id) { LoadLevel(id); }
  void LoadLevel(int id);
};

}  // namespace ca
