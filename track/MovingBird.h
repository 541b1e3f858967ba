#pragma once
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A bird drifting sideways a fixed step per physics step and bobbing on a
// sine of real time, so it keeps bobbing while the game is slowed.
class MovingBird : public Behaviour {
  CA_COMPONENT(MovingBird)
 public:
  float horizontalSpeed = 0;  // metres along x per physics step
  float verticalSpeed = 0;    // radians per second of the bob
  float amplitude = 0;        // metres: the bob's height about y = 0

  Vector3 tempPosition;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace ca
