#pragma once
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Whether the sun casts shadows: none, or soft-edged ones.
enum class LightShadows { None, Soft };

// The sun: a directional light shining along its object's forward. The first
// live one lights the scene.
class Light : public Behaviour {
  CA_COMPONENT(Light)
 public:
  Color color = Color::white();
  float intensity = 1.0f;
  // Shadows of the casting mesh renderers near the drawing camera.
  LightShadows shadows = LightShadows::Soft;

  static Light* sun();
  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;
};

}  // namespace ca

CA_ENUM_NAMES(ca::LightShadows, "None", "Soft")
