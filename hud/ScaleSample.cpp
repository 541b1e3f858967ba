/*
 * Tweens the object's x and y scale up from 0 on each enable, while z starts at its present value.
 */
#include "hud/ScaleSample.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"

namespace ca {

CA_REGISTER_COMPONENT(ScaleSample)

void ScaleSample::DeclareSchema(SchemaBuilder<ScaleSample>&) {}

void ScaleSample::OnEnable() {
  Vector3 scale = transform().localScale();
  Tween::ScaleFrom(gameObject(), {0, 0, scale.z}, Seconds, EaseType::easeInOutExpo);
}

}  // namespace ca
