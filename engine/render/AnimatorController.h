#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/object/Asset.h"
#include "engine/render/AnimationClip.h"

namespace ca {

// The states of an animator, each playing a clip, and the bool conditions
// that select them. The first state (in file order) that has conditions and
// whose conditions all hold is entered; when none does the animator stays in
// its state.
struct AnimatorController {
  struct State {
    std::string name;
    Asset<AnimationClip> clip;  // none: the pose stays as it is
    std::map<std::string, bool> conditions;
  };
  std::vector<std::string> parameters;  // bools, false at start
  std::vector<State> states;
  int defaultState = 0;

  int FindState(const std::string& name) const;
};

}  // namespace ca
