/*
 * Holds the animator on its object still from Start until a delayed call switches it on again.
 */
#include "track/ControlHammer.h"

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"

namespace ca {

CA_REGISTER_COMPONENT(ControlHammer)

void ControlHammer::DeclareSchema(SchemaBuilder<ControlHammer>& s) {
  s.field("startTime", &ControlHammer::startTime)
      .field("isRandome", &ControlHammer::isRandome)
      .op("startAnimator", &ControlHammer::startAnimator);
}

void ControlHammer::Start() {
  if (Animator* animator = GetComponent<Animator>()) animator->setEnabled(false);
  // Range leaves out its upper bound, so the + 1 lets the draw reach 9: a random hammer waits 0 to
  // 9 whole seconds and ignores startTime.
  delay_ = isRandome ? static_cast<float>(Random::Range(0, MaxRandomDelay + 1)) : startTime;
  Invoke("startAnimator", delay_);
}

void ControlHammer::startAnimator() {
  if (Animator* animator = GetComponent<Animator>()) animator->setEnabled(true);
}

}  // namespace ca
