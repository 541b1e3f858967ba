#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Animator.h"

namespace ca {

// Leans the animated figure on its object the way the player steers with
// the on-screen left and right buttons: "leftturn", "rightturn", else "ideal".
class LeftRightAnimation : public Behaviour {
  CA_COMPONENT(LeftRightAnimation)
 public:
  void Start() override;
  void Update() override;

 private:
  void only(const char* state);
  Ref<Animator> animator_;
};

}  // namespace ca
