#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "track/PunchController.h"

namespace ca {

// The zone of a manual punch: any car entering it fires the punch.
class ManualPunchController : public Behaviour {
  CA_COMPONENT(ManualPunchController)
 public:
  Ref<PunchController> punchController;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ca
