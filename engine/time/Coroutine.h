#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace ca {

// Waits in game time (stretches with Time::timeScale).
struct WaitForSeconds {
  float seconds;
};
// Waits in unscaled time.
struct WaitForSecondsRealtime {
  float seconds;
};
// Resumes on the next frame.
struct NextFrame {};

struct CoroutineId {
  uint64_t value = 0;
  bool operator==(const CoroutineId&) const = default;
};

// A routine a behaviour runs over several frames:
//   Coroutine Blink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
class Coroutine {
 public:
  struct promise_type {
    double resumeAt = 0;  // in the clock of `realtime`
    bool realtime = false;
    int resumeFrame = 0;  // never resumes in the frame it waited in
    std::exception_ptr error;

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    bool due() const;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Coroutine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace ca
