#include "track/VehicleSwitcher.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "drive/CarLookup.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

CA_REGISTER_COMPONENT(VehicleSwitcher)

void VehicleSwitcher::DeclareSchema(SchemaBuilder<VehicleSwitcher>& s) {
  s.field("currentCarController", &VehicleSwitcher::currentCarController).field("Particles", &VehicleSwitcher::Particles);
}

void VehicleSwitcher::OnTriggerEnter(Collider& other) {
  if (!CarOf(other)) return;
  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  if (!currentCarController || !spawner) {
    Log::Error("VehicleSwitcher " + gameObject().name + (spawner ? ": no car to hand over" : ": no vehicle spawner"));
    return;
  }
  // Already the player's (a car of several colliders enters with each, and the
  // car handed over may drive through again): nothing to hand over.
  if (spawner->player.get() == &currentCarController->gameObject()) return;
  spawner->switchVehicle(*currentCarController);
  if (Particles) Particles->SetActive(false);
}

}  // namespace ca
