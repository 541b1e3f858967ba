#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Objects that belong with a menu panel though they live elsewhere in the
// scene: `showWhileActive` shows only while the panel does (the garage's 3D
// set), `hideWhileActive` hides meanwhile (the flat backdrop it would cover).
class PanelCompanions : public Behaviour {
  CA_COMPONENT(PanelCompanions)
 public:
  std::vector<Ref<GameObject>> showWhileActive;
  std::vector<Ref<GameObject>> hideWhileActive;

  void OnEnable() override { apply(true); }
  void OnDisable() override { apply(false); }

 private:
  void apply(bool panelShown);
};

}  // namespace ca
