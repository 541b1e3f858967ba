#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Scatters a set of parts from its own position and removes others. Nothing
// happens until Explode is called.
class ExplosionController : public Behaviour {
  CA_COMPONENT(ExplosionController)
 public:
  static constexpr float Force = 100.0f;
  static constexpr float Radius = 20.0f;
  static constexpr float UpwardsModifier = 20.0f;

  Ref<GameObject> particle;                  // the effect, shown where it stands
  std::vector<Ref<GameObject>> partsToExplode;  // objects with rigid bodies
  std::vector<Ref<GameObject>> partsToDeactive;

  void Explode();
};

}  // namespace ca
