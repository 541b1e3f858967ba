#pragma once
#include <functional>

namespace ca {

class GameObject;

// A tap on a UI object by reference (scripts, tests). The UI installs the
// handler; a tap on an inactive or hidden object does nothing.
class Taps {
 public:
  using Handler = std::function<bool(GameObject&)>;
  static void SetHandler(Handler handler);
  // True when the tap reached a control.
  static bool Tap(GameObject& target);
};

}  // namespace ca
