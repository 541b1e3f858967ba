#pragma once
#include <string>
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/tween/EaseType.h"

namespace ca {

class GameObject;
class Transform;

// Moves and scales objects over time with an easing curve, in scaled game
// time. A tween pauses while its object is inactive and dies with it.
class Tween {
 public:
  // Moves the object to `goal`'s world position as it is now, over `time`
  // seconds after `delay`; then calls the operation `onComplete` (if any) by
  // name on the moved object.
  static void MoveTo(GameObject& target, const Transform& goal, float time, EaseType ease, float delay = 0,
                     const std::string& onComplete = {});
  static void MoveTo(GameObject& target, Vector3 worldPosition, float time, EaseType ease, float delay = 0,
                     const std::string& onComplete = {});
  // Sets the object's scale to `from` at once and grows it back to the scale
  // it has now over `time` seconds after `delay`.
  static void ScaleFrom(GameObject& target, Vector3 from, float time, EaseType ease, float delay = 0);
  static void Stop(GameObject& target);
  static int Count(const GameObject& target);
};

// The engine system that advances every tween once a frame, before Update.
class TweenRunner : public EngineSystem {
 public:
  int rank() const override { return SystemRank::Tweens; }
  void frameStart() override;

 private:
  friend class Tween;
  enum class Kind { Move, Scale };
  struct Entry {
    Ref<GameObject> target;
    Kind kind;
    Vector3 from, to;
    float time, delay, elapsed = 0;
    EaseType ease;
    std::string onComplete;
    bool started = false;
    bool done = false;
  };
  static TweenRunner& get();
  // Returns true when the tween has arrived.
  bool advance(Entry& e, float dt);
  std::vector<Entry> entries_;
};

}  // namespace ca
