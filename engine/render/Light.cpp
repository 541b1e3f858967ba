/*
 * Registers enabled lights in a shared live list and takes the front one as the sun. When that
 * light is disabled, the next in the list takes over, and an empty list gives null.
 */
#include "engine/render/Light.h"

#include "engine/base/LiveList.h"

namespace ca {

CA_REGISTER_COMPONENT(Light)

void Light::DeclareSchema(SchemaBuilder<Light>& s) {
  s.field("color", &Light::color).field("intensity", &Light::intensity).field("shadows", &Light::shadows);
}

Light* Light::sun() {
  const auto& lights = LiveList<Light>::items();
  return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() { LiveList<Light>::add(this); }
void Light::OnDisable() { LiveList<Light>::remove(this); }
Light::~Light() { LiveList<Light>::remove(this); }

}  // namespace ca
