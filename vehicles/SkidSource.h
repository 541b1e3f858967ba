#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "vehicles/SkidmarkManager.h"

namespace ca {

// What the skid sources on a wheel share: the wheel collider of their own
// object, the manager they add sections to (found before the first frame)
// and the slips of the last physics step. The standard rule marks while the
// wheel slides and the car moves; each source says where its car's body is.
class SkidSource : public Behaviour {
 public:
  float startSlipValue = 0.25f;  // sideways slip above which the wheel marks
  int lastSkidmark = -1;         // this wheel's previous section, -1 while no trail runs
  float wheelSlipAmountSideways = 0;
  float wheelSlipAmountForward = 0;

  SkidmarkManager* manager() const { return manager_.get(); }

  void Start() override;

 protected:
  template <class T>
  static void DeclareShared(SchemaBuilder<T>& s) {
    s.field("startSlipValue", &SkidSource::startSlipValue).field("lastSkidmark", &SkidSource::lastSkidmark);
  }
  // The body whose velocity moves the marks (none for a source without a car).
  virtual Rigidbody* findBody() = 0;
  // Reads this step's contact into the slips; false in the air or without a wheel.
  bool readContact(WheelHit& hit);
  // One physics step of the standard rule.
  void markStandard();

  Ref<WheelCollider> wheel_;
  Ref<Rigidbody> body_;
  Ref<SkidmarkManager> manager_;
};

}  // namespace ca
