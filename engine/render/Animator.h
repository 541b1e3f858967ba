#pragma once
#include <map>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/AnimatorController.h"

namespace ca {

// Plays the clip of the controller state its bool parameters select (see
// AnimatorController), in game time, posing its object's tree.
class Animator : public Behaviour {
  CA_COMPONENT(Animator)
 public:
  Asset<AnimatorController> controller;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // The current state's name (empty without a controller).
  std::string stateName() const;
  float stateTime() const { return stateTime_; }

  void Awake() override;
  void Update() override;

 private:
  bool known(const std::string& name) const;
  void enter(int state);
  std::map<std::string, bool> bools_;
  int state_ = -1;
  float stateTime_ = 0;
};

}  // namespace ca
