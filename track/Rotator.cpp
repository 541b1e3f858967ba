#include "track/Rotator.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(Rotator)

void Rotator::DeclareSchema(SchemaBuilder<Rotator>& s) {
  s.field("_Angle", &Rotator::_Angle).field("_Period", &Rotator::_Period);
}

void Rotator::Update() {
  _Time += Time::deltaTime;
  // A zero period would divide by zero: the sign then hangs still.
  float phase = _Period != 0 ? _Time / _Period : 0;
  transform().setLocalRotation(Quaternion::Euler(0, 0, std::sin(phase) * _Angle));
}

}  // namespace ca
