#include "track/HealthKit.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "hud/HudMenuManager.h"

namespace ca {

CA_REGISTER_COMPONENT(HealthKit)

void HealthKit::DeclareSchema(SchemaBuilder<HealthKit>& s) {
  s.field("healthToIncrease", &HealthKit::healthToIncrease)
      .field("Inner", &HealthKit::Inner)
      .field("capCollider", &HealthKit::capCollider)
      .op("Reactive", &HealthKit::Reactive);
}

void HealthKit::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("PlayerCollider")) return;
  // A car of several colliders enters with each in the same step: the kit serves once.
  if (capCollider && !capCollider->enabled()) return;
  if (HudMenuManager* hud = HudMenuManager::instance.get())
    hud->AddHealth(healthToIncrease);
  else
    Log::Error("HealthKit " + gameObject().name + ": no HUD to heal through");
  // Used up even at full health.
  if (Inner) Inner->SetActive(false);
  if (capCollider) capCollider->setEnabled(false);
  Invoke("Reactive", ReturnSeconds);
}

void HealthKit::Reactive() {
  if (Inner) Inner->SetActive(true);
  if (capCollider) capCollider->setEnabled(true);
}

}  // namespace ca
