#pragma once
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A trigger volume that pushes every car inside it with a steady force; the
// cars' WindPush does the pushing.
class WindArea : public Behaviour {
  CA_COMPONENT(WindArea)
 public:
  float strength = 0;  // newtons per unit of direction
  Vector3 direction;
};

}  // namespace ca
