/*
 * Flips the enabled flag and hands timed calls and coroutines to the one ObjectStore. The
 * behaviour keeps no list of them itself, so it passes itself along as the owner, except when a
 * routine is stopped by id.
 */
#include "engine/object/Behaviour.h"

#include "engine/object/ObjectStore.h"

namespace ca {

void Behaviour::setEnabled(bool on) {
  // An unchanged flag ends here, so only a real flip reaches reconcile.
  if (enabled_ == on) return;
  enabled_ = on;
  ObjectStore::get().reconcile(*this);
}

void Behaviour::Invoke(std::string_view operation, float delay) {
  // The -1 stands where InvokeRepeating passes its rate and marks a single call.
  ObjectStore::get().invocations().add(*this, operation, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view operation, float delay, float repeatRate) {
  ObjectStore::get().invocations().add(*this, operation, delay, repeatRate);
}

void Behaviour::CancelInvoke() { ObjectStore::get().invocations().cancel(*this); }

void Behaviour::CancelInvoke(std::string_view operation) { ObjectStore::get().invocations().cancel(*this, operation); }

bool Behaviour::IsInvoking(std::string_view operation) const {
  return ObjectStore::get().invocations().pending(*this, operation);
}

CoroutineId Behaviour::StartCoroutine(Coroutine routine) {
  return ObjectStore::get().coroutines().start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineId id) { ObjectStore::get().coroutines().stop(id); }

void Behaviour::StopAllCoroutines() { ObjectStore::get().coroutines().stopAll(*this); }

}  // namespace ca
