/*
 * Frees the effect, then detaches and pushes the listed parts, and last switches off the leftover
 * objects.
 */
#include "track/ExplosionController.h"

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"

namespace ca {

CA_REGISTER_COMPONENT(ExplosionController)

void ExplosionController::DeclareSchema(SchemaBuilder<ExplosionController>& s) {
  s.field("particle", &ExplosionController::particle)
      .field("partsToExplode", &ExplosionController::partsToExplode)
      .field("partsToDeactive", &ExplosionController::partsToDeactive)
      .op("Explode", &ExplosionController::Explode);
}

void ExplosionController::Explode() {
  if (particle) {
    // Detached before partsToDeactive is switched off, so an effect that hung under one of those
    // objects no longer depends on it; the parts below are freed for the same reason.
    particle->transform().SetParent(nullptr, true);
    particle->SetActive(true);
  }
  Vector3 centre = transform().position();
  for (const Ref<GameObject>& part : partsToExplode) {
    if (!part) continue;
    part->transform().SetParent(nullptr, true);
    // A part without a body is still detached, but gets no push and only a warning.
    if (Rigidbody* body = part->GetComponent<Rigidbody>())
      body->AddExplosionForce(Force, centre, Radius, UpwardsModifier, ForceMode::Impulse);
    else
      Log::Warning("ExplosionController " + gameObject().name + ": part \"" + part->name + "\" has no rigid body");
  }
  for (const Ref<GameObject>& part : partsToDeactive)
    if (part) part->SetActive(false);
}

}  // namespace ca
