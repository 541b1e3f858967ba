/*
 * Switches two lists of scene objects in opposite senses as the panel is enabled and disabled.
 */
#include "menus/PanelCompanions.h"

namespace ca {

CA_REGISTER_COMPONENT(PanelCompanions)

void PanelCompanions::DeclareSchema(SchemaBuilder<PanelCompanions>& s) {
  s.field("showWhileActive", &PanelCompanions::showWhileActive).field("hideWhileActive", &PanelCompanions::hideWhileActive);
}

// The second list runs last, so an object in both ends up hidden while the panel shows.
void PanelCompanions::apply(bool panelShown) {
  for (const Ref<GameObject>& o : showWhileActive)
    if (o) o->SetActive(panelShown);
  for (const Ref<GameObject>& o : hideWhileActive)
    if (o) o->SetActive(!panelShown);
}

}  // namespace ca
