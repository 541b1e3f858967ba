#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The revive offer of a lost run: while it is open the run creeps at a
// thousandth of its speed in silence. A rewarded video continues the run;
// giving up opens the result screen. A run can be revived as often as it is lost.
class ReviveMenuManager : public Behaviour {
  CA_COMPONENT(ReviveMenuManager)
 public:
  void OnEnable() override;
  // Asks for a rewarded video whose reward is Revive; each press replaces the pending one.
  void YesRevive();
  void Revive();
  void NoRevive();
};

}  // namespace ca
