/*
 * Finds the wheel, body and manager once, then turns wheel contact into mark sections. The
 * standard rule reads the slips, compares them with its thresholds and chains each new section to
 * the last through lastSkidmark.
 */
#include "vehicles/SkidSource.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

void SkidSource::Start() {
  wheel_ = GetComponent<WheelCollider>();
  body_ = findBody();
  manager_ = GameObject::FindObjectOfType<SkidmarkManager>();
  if (!manager_)
    Log::Warning("No skidmarks object found. Skidmarks will not be drawn. Put the object with the SkidmarkManager into the scene (\"" +
                 gameObject().name + "\" looked for it)");
  if (!wheel_) Log::Error("A skid source on \"" + gameObject().name + "\" has no WheelCollider on its object; it never marks");
}

bool SkidSource::readContact(WheelHit& hit) {
  // Cleared first, so a wheel in the air leaves no slip behind from an earlier step.
  wheelSlipAmountSideways = wheelSlipAmountForward = 0;
  if (!wheel_ || !wheel_->GetGroundHit(hit)) return false;
  wheelSlipAmountSideways = std::fabs(hit.sidewaysSlip);
  wheelSlipAmountForward = std::fabs(hit.forwardSlip);
  return true;
}

void SkidSource::markStandard() {
  if (!manager_) return;
  WheelHit hit;
  readContact(hit);
  if (wheelSlipAmountForward > 0.5f || wheelSlipAmountSideways > startSlipValue) {
    Vector3 velocity = body_ ? body_->velocity() : Vector3::zero();
    // Shifts the mark by two steps of travel: at 50 m/s with 0.02 s steps, 2 metres.
    Vector3 point = hit.point + velocity * (2 * Time::fixedDeltaTime);
    if (velocity.magnitude() > 1) {
      lastSkidmark = manager_->AddSkidMark(point, hit.normal, wheelSlipAmountForward / 2.5f + wheelSlipAmountSideways * 0.5f,
                                           lastSkidmark);
      return;
    }
  }
  // Not sliding, or moving at 1 or less, ends the trail; the next mark starts a new one.
  lastSkidmark = -1;
}

}  // namespace ca
