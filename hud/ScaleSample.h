#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Pops its UI element in: grows it from nothing to its size each time it is shown.
class ScaleSample : public Behaviour {
  CA_COMPONENT(ScaleSample)
 public:
  static constexpr float Seconds = 1.0f;

  void OnEnable() override;
};

}  // namespace ca
