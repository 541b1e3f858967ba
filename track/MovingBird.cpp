/*
 * Moves its object along a path kept in tempPosition, which Start must fill first because z is
 * never changed afterwards.
 */
#include "track/MovingBird.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(MovingBird)

void MovingBird::DeclareSchema(SchemaBuilder<MovingBird>& s) {
  s.field("horizontalSpeed", &MovingBird::horizontalSpeed)
      .field("verticalSpeed", &MovingBird::verticalSpeed)
      .field("amplitude", &MovingBird::amplitude);
}

void MovingBird::Start() { tempPosition = transform().position(); }

void MovingBird::FixedUpdate() {
  tempPosition.x += horizontalSpeed;
  // Set rather than added to, so the starting height is lost: with amplitude 2 the bird bobs
  // between -2 and 2.
  tempPosition.y = std::sin(static_cast<float>(Time::realtimeSinceStartup) * verticalSpeed) * amplitude;
  transform().setPosition(tempPosition);
}

}  // namespace ca
