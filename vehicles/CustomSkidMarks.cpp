#include "vehicles/CustomSkidMarks.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(CustomSkidMarks)

void CustomSkidMarks::DeclareSchema(SchemaBuilder<CustomSkidMarks>& s) { DeclareShared(s); }

void CustomSkidMarks::FixedUpdate() {
  if (!manager_) return;
  WheelHit hit;
  // In the air there is no ground to mark: nothing is added (a stale or
  // empty contact would draw the trail off to wherever it lies), but the
  // trail carries on from its last section when the wheel lands.
  if (!wheel_ || !wheel_->GetGroundHit(hit)) return;
  wheelSlipAmountSideways = wheelSlipAmountForward = 1;
  Vector3 point = hit.point + Vector3::one() * (2 * Time::fixedDeltaTime);
  char text[96];
  std::snprintf(text, sizeof text, "Point (%.2f, %.2f, %.2f)", point.x, point.y, point.z);
  Log::Info(text);
  lastSkidmark = manager_->AddSkidMark(point, hit.normal, 1 / 2.5f + 1 * 0.5f, lastSkidmark);
}

}  // namespace ca
