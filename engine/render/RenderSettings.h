#pragma once
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Material.h"

namespace ca {

// A scene's sky and ambient light; one per scene. Game code changes the live
// one (`RenderSettings::active()->skybox = ...`); the next scene brings its own.
class RenderSettings : public Behaviour {
  CA_COMPONENT(RenderSettings)
 public:
  Asset<Material> skybox;  // a Sky material; none: the camera's background colour
  Color ambientLight{0.4f, 0.4f, 0.45f, 1};

  // The most recently enabled live settings, or null.
  static RenderSettings* active();
  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;
};

}  // namespace ca
