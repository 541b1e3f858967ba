/*
 * Each co_await stores a clock, a wake time and an earliest frame in the promise, which due()
 * checks against Time.
 */
#include "engine/time/Coroutine.h"

#include "engine/time/Time.h"

namespace ca {

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
  realtime = false;
  resumeAt = Time::timeAsDouble + w.seconds;
  resumeFrame = Time::frameCount + 1;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
  realtime = true;
  resumeAt = Time::unscaledTimeAsDouble + w.seconds;
  resumeFrame = Time::frameCount + 1;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
  realtime = false;
  resumeAt = 0;
  resumeFrame = Time::frameCount + 1;
  return {};
}

// Both conditions must hold: WaitForSeconds{0} awaited in frame 7 is not due before frame 8.
bool Coroutine::promise_type::due() const {
  if (Time::frameCount < resumeFrame) return false;
  return (realtime ? Time::unscaledTimeAsDouble : Time::timeAsDouble) >= resumeAt;
}

}  // namespace ca
