/*
 * Selects a controller state from the bool parameters and plays its clip. Awake() clears the
 * parameters and enters the default state; each Update() then picks a state, advances its clock
 * and poses the tree. The controller is only read, while the parameters, state and clock belong to
 * this animator.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(Animator)

void Animator::DeclareSchema(SchemaBuilder<Animator>& s) { s.field("controller", &Animator::controller); }

void Animator::Awake() {
  if (!controller) return;
  // Anything stored for these parameters before Awake() is overwritten here.
  for (const std::string& p : controller->parameters) bools_[p] = false;
  enter(controller->defaultState);
}

bool Animator::known(const std::string& name) const {
  if (controller && std::find(controller->parameters.begin(), controller->parameters.end(), name) != controller->parameters.end())
    return true;
  Log::Warning("animator on \"" + gameObject().name + "\": parameter \"" + name + "\" does not exist");
  return false;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (known(name)) bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  if (it != bools_.end()) return it->second;
  // Called only for its warning; a declared parameter without a stored value reads as false
  // silently.
  known(name);
  return false;
}

std::string Animator::stateName() const {
  if (!controller || state_ < 0) return "";
  return controller->states[static_cast<size_t>(state_)].name;
}

void Animator::enter(int state) {
  state_ = state;
  stateTime_ = 0;
}

void Animator::Update() {
  if (!controller || controller->states.empty()) return;
  // Covers a controller assigned after Awake() ran without one.
  if (state_ < 0) enter(controller->defaultState);
  for (size_t i = 0; i < controller->states.size(); ++i) {
    const auto& s = controller->states[i];
    // all_of is true for an empty set, so without this skip a state with no conditions would
    // always be chosen.
    if (s.conditions.empty()) continue;
    // A parameter with no value yet is created as false here, so a condition that wants false
    // holds for it.
    bool holds = std::all_of(s.conditions.begin(), s.conditions.end(), [&](const auto& c) { return bools_[c.first] == c.second; });
    if (holds) {
      // Entering resets the clock, so re-entering the current state each frame would hold its clip
      // near the start.
      if (static_cast<int>(i) != state_) enter(static_cast<int>(i));
      break;
    }
  }
  stateTime_ += Time::deltaTime;
  const auto& clip = controller->states[static_cast<size_t>(state_)].clip;
  if (clip) clip->Sample(gameObject(), clip->WrapTime(stateTime_));
}

}  // namespace ca
