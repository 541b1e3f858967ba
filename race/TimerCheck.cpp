/*
 * Narrows trigger entries down to cars without an AIController, has the race overlay offer time,
 * then switches the zone's object off and schedules its return.
 */
#include "race/TimerCheck.h"

#include "drive/CarLookup.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "race/RaceOverlay.h"

namespace ca {

CA_REGISTER_COMPONENT(TimerCheck)

void TimerCheck::DeclareSchema(SchemaBuilder<TimerCheck>& s) { s.op("reactiveObject", &TimerCheck::reactiveObject); }

void TimerCheck::OnTriggerEnter(Collider& other) {
  CarController* car = CarOf(other);
  if (!car || car->AIController) return;
  RaceOverlay* overlay = RaceOverlay::Current();
  // A failed offer is only logged; the zone still hides and comes back as usual.
  if (!overlay || !overlay->OfferTime()) Log::Error("TimerCheck: no HUD add-time prompt (UiText) to show");
  gameObject().SetActive(false);
  // Invocations outlive the deactivation.
  Invoke("reactiveObject", ReturnSeconds);
}

void TimerCheck::reactiveObject() { gameObject().SetActive(true); }

}  // namespace ca
