/*
 * Keeps hazards in a live list from construction to destruction, so finding the active ones needs
 * no scene search.
 */
#include "vehicles/Hazard.h"

#include "engine/base/LiveList.h"
#include "engine/object/GameObject.h"

namespace ca {

Hazard::Hazard() { LiveList<Hazard>::add(this); }

// A copy has its own address, so it needs its own entry.
Hazard::Hazard(const Hazard&) : Hazard() {}

Hazard::~Hazard() { LiveList<Hazard>::remove(this); }

std::vector<Hazard*> Hazard::InTheScene() {
  std::vector<Hazard*> out;
  for (Hazard* hazard : LiveList<Hazard>::items())
    if (auto* c = dynamic_cast<Component*>(hazard); c && c->gameObject().activeInHierarchy()) out.push_back(hazard);
  return out;
}

}  // namespace ca
