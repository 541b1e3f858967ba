#pragma once
#include "drive/CarController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A zone that hands the player another car standing in the scene, each
// time a car enters it.
class VehicleSwitcher : public Behaviour {
  CA_COMPONENT(VehicleSwitcher)
 public:
  Ref<CarController> currentCarController;  // the car the player gets
  Ref<GameObject> Particles;                // the zone's effect, put out on use

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ca
