#include "engine/object/Behaviour.h"

#include "engine/core/Engine.h"

namespace ca {

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Engine::get().reconcile(*this);
}

void Behaviour::Invoke(std::string_view operation, float delay) {
  Engine::get().invocations().add(*this, operation, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view operation, float delay, float repeatRate) {
  Engine::get().invocations().add(*this, operation, delay, repeatRate);
}

void Behaviour::CancelInvoke() { Engine::get().invocations().cancel(*this); }

void Behaviour::CancelInvoke(std::string_view operation) { Engine::get().invocations().cancel(*this, operation); }

bool Behaviour::IsInvoking(std::string_view operation) const {
  return Engine::get().invocations().pending(*this, operation);
}

CoroutineId Behaviour::StartCoroutine(Coroutine routine) {
  return Engine::get().coroutines().start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineId id) { Engine::get().coroutines().stop(id); }

void Behaviour::StopAllCoroutines() { Engine::get().coroutines().stopAll(*this); }

}  // namespace ca
