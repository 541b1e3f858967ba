#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Swings its object about the local z axis on a sine: a hanging sign in the wind.
class Rotator : public Behaviour {
  CA_COMPONENT(Rotator)
 public:
  float _Angle = 0;   // degrees either way
  float _Period = 1;  // seconds per radian of the sine

  float _Time = 0;

  void Update() override;
};

}  // namespace ca
