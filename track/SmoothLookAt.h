#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"

namespace ca {

// Turns a camera to follow a target, smoothly or at once, after everything
// has moved in the frame.
class SmoothLookAt : public Behaviour {
  CA_COMPONENT(SmoothLookAt)
 public:
  Ref<Transform> target;
  float damping = 6.0f;  // per second
  bool smooth = true;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace ca
