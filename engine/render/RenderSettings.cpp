/*
 * Puts the scene's sky, ambient light and fog fields into the schema under their names and keeps
 * track of which settings are live. Enabling adds the object to a shared list, disabling removes
 * it, and the lookup reads the list's last entry.
 */
#include "engine/render/RenderSettings.h"

#include "engine/base/LiveList.h"

namespace ca {

CA_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::DeclareSchema(SchemaBuilder<RenderSettings>& s) {
  s.field("skybox", &RenderSettings::skybox)
      .field("ambientLight", &RenderSettings::ambientLight)
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogStartDistance", &RenderSettings::fogStartDistance)
      .field("fogDensity", &RenderSettings::fogDensity)
      .field("fogHeightFalloff", &RenderSettings::fogHeightFalloff)
      .field("fogMax", &RenderSettings::fogMax);
}

RenderSettings* RenderSettings::active() {
  const auto& all = LiveList<RenderSettings>::items();
  return all.empty() ? nullptr : all.back();
}

void RenderSettings::OnEnable() { LiveList<RenderSettings>::add(this); }
void RenderSettings::OnDisable() { LiveList<RenderSettings>::remove(this); }
// Removes it here too, so settings destroyed without being disabled leave no dangling pointer for
// active() to return.
RenderSettings::~RenderSettings() { LiveList<RenderSettings>::remove(this); }

}  // namespace ca
