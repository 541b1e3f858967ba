#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A hammer whose swing (the animator on its object) starts after a fixed
// delay or a random whole number of seconds, so hammers on one course swing
// out of step.
class ControlHammer : public Behaviour {
  CA_COMPONENT(ControlHammer)
 public:
  static constexpr int MaxRandomDelay = 9;  // seconds, inclusive

  float startTime = 0;  // seconds, unless random
  bool isRandome = false;

  void Start() override;
  void startAnimator();
  // The delay the hammer drew at its start.
  float delay() const { return delay_; }

 private:
  float delay_ = 0;
};

}  // namespace ca
