#include "race/TimerCheck.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "hud/HudMenuManager.h"
#include "vehicles/CarLookup.h"

namespace ca {

CA_REGISTER_COMPONENT(TimerCheck)

void TimerCheck::DeclareSchema(SchemaBuilder<TimerCheck>& s) { s.op("reactiveObject", &TimerCheck::reactiveObject); }

void TimerCheck::OnTriggerEnter(Collider& other) {
  CarController* car = CarOf(other);
  if (!car || car->AIController) return;
  HudMenuManager* hud = HudMenuManager::instance.get();
  if (hud && hud->UiText)
    hud->UiText->SetActive(true);
  else
    Log::Error("TimerCheck: no HUD add-time prompt (UiText) to show");
  gameObject().SetActive(false);
  // Invocations outlive the deactivation.
  Invoke("reactiveObject", ReturnSeconds);
}

void TimerCheck::reactiveObject() { gameObject().SetActive(true); }

}  // namespace ca
