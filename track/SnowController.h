#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Camera.h"

namespace ca {

// Keeps the rain (or snow) effect above and ahead of the camera, turned
// with the camera's heading only, so it falls straight down wherever the
// camera looks.
class SnowController : public Behaviour {
  CA_COMPONENT(SnowController)
 public:
  Ref<ca::Camera> Camera;
  Ref<GameObject> RainFallParticleSystem;
  float RainHeight = 25;
  float RainForwardOffset = -7;

  void Update() override;
};

}  // namespace ca
