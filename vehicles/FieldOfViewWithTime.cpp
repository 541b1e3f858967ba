/*
 * Restarts its zoom at every enable, then narrows it in physics steps, passing each new value on
 * to the camera.
 */
#include "vehicles/FieldOfViewWithTime.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(FieldOfViewWithTime)

void FieldOfViewWithTime::DeclareSchema(SchemaBuilder<FieldOfViewWithTime>& s) {
  s.field("StartFielOfView", &FieldOfViewWithTime::StartFielOfView).field("camera", &FieldOfViewWithTime::camera);
}

void FieldOfViewWithTime::OnEnable() {
  current_ = StartFielOfView;
  apply();
}

void FieldOfViewWithTime::FixedUpdate() {
  // From 60 the floor is reached after 40 / 80 = 0.5 seconds, and max stops the last step from
  // overshooting it.
  current_ = std::max(current_ - NarrowingSpeed * Time::fixedDeltaTime, Narrowest);
  apply();
}

void FieldOfViewWithTime::apply() {
  if (Camera* c = camera.get()) c->fieldOfView = current_;
}

}  // namespace ca
