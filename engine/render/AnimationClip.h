#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace ca {

class GameObject;

enum class ClipWrap { Once, Loop, PingPong, ClampForever };
// What a curve drives on its object.
enum class ClipProperty { LocalPosition, LocalEulerAngles, LocalScale, Active };

// Keys of one property of one object of the animated tree, linearly
// interpolated (Active steps: on while the value is above 0.5).
struct AnimationCurve {
  struct Key {
    float time = 0;
    Vector3 value;
  };
  std::string path;  // from the animated object; empty for the object itself
  ClipProperty property = ClipProperty::LocalPosition;
  std::vector<Key> keys;  // in time order

  Vector3 Evaluate(float time) const;
};

// A named transform animation, as scene files name it ("Rocket Loading").
class AnimationClip {
 public:
  std::string name;
  float length = 1.0f;  // seconds
  ClipWrap wrap = ClipWrap::Once;
  std::vector<AnimationCurve> curves;

  // The clip time `elapsed` seconds after the start, after wrapping.
  float WrapTime(float elapsed) const;
  bool Finished(float elapsed) const { return wrap == ClipWrap::Once && elapsed >= length; }
  // Poses `root` and its named descendants at clip time `time`.
  void Sample(GameObject& root, float time) const;
};

}  // namespace ca
