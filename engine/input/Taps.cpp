/*
 * Passes a tap to the single handler kept in a function-local static, created on first use; until
 * one is set, Tap() warns and returns false.
 */
#include "engine/input/Taps.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace ca {
namespace {
Taps::Handler& handler() {
  static Taps::Handler h;
  return h;
}
}  // namespace

void Taps::SetHandler(Handler h) { handler() = std::move(h); }

bool Taps::Tap(GameObject& target) {
  if (!handler()) {
    Log::Warning("tap on \"" + target.name + "\": no user interface handles taps");
    return false;
  }
  return handler()(target);
}

}  // namespace ca
