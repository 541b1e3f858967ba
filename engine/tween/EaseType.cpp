/*
 * Maps an easing name and a progress to the eased share of a move, using the tweeny library's
 * curves.
 */
#include "engine/tween/EaseType.h"

#include <tweeny/easing.h>

namespace ca {

// Progress outside 0..1 is clamped, so -0.2 gives 0 and 1.3 gives 1 for every curve.
float Ease(EaseType type, float t) {
  using E = tweeny::easing;
  // The curves only need to be exact at the ends; the tween snaps there.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (type) {
    // Each curve runs from 0 to 1, so its value is the share itself, which the caller can scale to
    // any range.
    case EaseType::linear: return E::linear.run(t, 0.0f, 1.0f);
    // At t = 0.5 the quadratic In curve gives 0.25 and the Out curve 0.75: In starts slowly, Out
    // ends slowly.
    case EaseType::easeInQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInQuart: return E::quarticIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutQuart: return E::quarticOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutQuart: return E::quarticInOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInQuint: return E::quinticIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutQuint: return E::quinticOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutQuint: return E::quinticInOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    // The usual curve, 2^(10(t - 1)), is still about 0.001 at t = 0; the check above makes the
    // start exactly 0.
    case EaseType::easeInExpo: return E::exponentialIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutExpo: return E::exponentialOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutExpo: return E::exponentialInOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInCirc: return E::circularIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutCirc: return E::circularOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutCirc: return E::circularInOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInBounce: return E::bounceIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutBounce: return E::bounceInOut.run(t, 0.0f, 1.0f);
    // Back and elastic curves leave 0..1 on the way, so callers must not assume a bounded share.
    case EaseType::easeInBack: return E::backIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInElastic: return E::elasticIn.run(t, 0.0f, 1.0f);
    case EaseType::easeOutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
    case EaseType::easeInOutElastic: return E::elasticInOut.run(t, 0.0f, 1.0f);
  }
  // Reached only by a value that is none of the enumerators, which then moves linearly.
  return t;
}

}  // namespace ca
