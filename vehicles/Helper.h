#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The guide arrow: turns towards the checkpoint the player drives to next,
// keeping only its turn about the vertical in between. Within
// DistanceToHide of a target it puts out its drawing (the first mesh
// renderer among its children) for good; it hides itself when the run is
// over and in free driving.
class Helper final : public Behaviour {
  CA_COMPONENT(Helper)
 public:
  float DistanceToHide = 10;  // metres

  GameObject* target() const { return target_.get(); }

  void Update() override;

 private:
  Ref<GameObject> target_;
};

}  // namespace ca
