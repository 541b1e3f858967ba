/*
 * Turns elapsed time into a pose in two steps: WrapTime() maps it into the clip's length, and
 * Sample() evaluates each curve there and writes the result to the transform the curve names. The
 * clip holds no playback state, so several objects can play the same one.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"

namespace ca {

Vector3 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than the time. The two returns above make sure it has a key before
  // it. For keys at 1 and 3 with values 10 and 20, time 1.5 gives f = 0.25 and the value 12.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  if (property == ClipProperty::Active) return a.value;
  float span = b.time - a.time;
  float f = span > 0 ? (time - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * f;
}

float AnimationClip::WrapTime(float elapsed) const {
  if (length <= 0) return 0;
  switch (wrap) {
    case ClipWrap::Loop: return std::fmod(std::max(elapsed, 0.0f), length);
    case ClipWrap::PingPong: {
      // One round trip lasts twice the length, and its second half runs backwards: with length 2,
      // elapsed 3 gives 1 and elapsed 5 gives 1 again.
      float t = std::fmod(std::max(elapsed, 0.0f), 2 * length);
      return t > length ? 2 * length - t : t;
    }
    case ClipWrap::Once:
    case ClipWrap::ClampForever: return std::clamp(elapsed, 0.0f, length);
  }
  return 0;
}

void AnimationClip::Sample(GameObject& root, float time) const {
  for (const AnimationCurve& c : curves) {
    Transform* t = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
    if (!t) continue;  // the clip names a part this object lacks; the rest still plays
    Vector3 v = c.Evaluate(time);
    switch (c.property) {
      case ClipProperty::LocalPosition: t->setLocalPosition(v); break;
      case ClipProperty::LocalEulerAngles: t->setLocalEulerAngles(v); break;
      case ClipProperty::LocalScale: t->setLocalScale(v); break;
      case ClipProperty::Active: {
        bool on = v.x > 0.5f;
        // Switches only on a change, since sampling comes here on every update.
        if (t->gameObject().activeSelf() != on) t->gameObject().SetActive(on);
        break;
      }
    }
  }
}

}  // namespace ca
