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
  // Haze that thickens with the distance from the camera and thins with the
  // height above the ground, so far things fade into the horizon and tall ones
  // rise out of it. The amount is (1 - e^(-density × (distance - start))) ×
  // e^(-heightFalloff × height), at most fogMax.
  bool fog = false;
  Color fogColor{0.75f, 0.82f, 0.9f, 1};
  float fogStartDistance = 0;      // metres round the camera without haze
  float fogDensity = 0.004f;        // per metre
  float fogHeightFalloff = 0.02f;   // per metre above the ground
  float fogMax = 0.9f;

  // The most recently enabled live settings, or null.
  static RenderSettings* active();
  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;
};

}  // namespace ca
