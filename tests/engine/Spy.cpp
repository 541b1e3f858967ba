/*
 * Binds Spy's fields and operations to the names that scene files, scripts and by-name calls use,
 * and holds the call list that all instances share.
 */
#include "Spy.h"

CA_REGISTER_COMPONENT(Spy)

void Spy::DeclareSchema(ca::SchemaBuilder<Spy>& s) {
  s.field("label", &Spy::label)
      .field("activateInAwake", &Spy::activateInAwake)
      .field("deactivateInAwake", &Spy::deactivateInAwake)
      .field("activateInUpdate", &Spy::activateInUpdate)
      .field("target", &Spy::target)
      .field("buddy", &Spy::buddy)
      .field("number", &Spy::number)
      .field("speed", &Spy::speed)
      .field("flag", &Spy::flag)
      .field("list", &Spy::list)
      .op("Ping", &Spy::Ping)
      .op("Say", &Spy::Say)
      .op("Count", &Spy::Count);
}

std::vector<std::string>& Spy::calls() {
  // A function-local static is built on first use, so it is ready whatever order static
  // initialisation runs in.
  static std::vector<std::string> c;
  return c;
}

std::string Spy::joined() {
  std::string out;
  for (const std::string& c : calls()) out += (out.empty() ? "" : " ") + c;
  return out;
}

void Spy::Awake() {
  record("Awake");
  if (activateInAwake) activateInAwake->SetActive(true);
  if (deactivateInAwake) deactivateInAwake->SetActive(false);
}

void Spy::Update() {
  // Every update is counted but only the first is recorded, so the call list does not grow with
  // the number of frames run.
  if (updates++ == 0) record("Update");
  if (activateInUpdate) {
    activateInUpdate->SetActive(true);
    // Cleared after use, so the activation happens once and later updates cannot switch the object
    // on again.
    activateInUpdate = nullptr;
  }
}
