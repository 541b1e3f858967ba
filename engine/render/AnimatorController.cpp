/*
 * Looks a state up by name with a linear search; the first match wins, and -1 means none.
 */
#include "engine/render/AnimatorController.h"

namespace ca {

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace ca
