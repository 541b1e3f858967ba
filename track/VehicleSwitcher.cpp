#include "track/VehicleSwitcher.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "vehicles/CarLookup.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

CA_REGISTER_COMPONENT(VehicleSwitcher)

void VehicleSwitcher::DeclareSchema(SchemaBuilder<VehicleSwitcher>& s) {
  s.field("currentCarController", &VehicleSwitcher::currentCarController).field("Particles", &VehicleSwitcher::Particles);
}

void VehicleSwitcher::OnTriggerEnter(Collider& other) {
  CarController* entering = CarOf(other);
  if (!entering) return;
  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  if (!currentCarController || !spawner) {
    Log::Error("VehicleSwitcher " + gameObject().name + (spawner ? ": no car to hand over" : ": no vehicle spawner"));
    return;
  }
  // The car handed over drives through the zone too; it must not switch to itself.
  if (entering == currentCarController.get()) return;
  spawner->switchVehicle(*currentCarController);
  if (Particles) Particles->SetActive(false);
}

}  // namespace ca
