#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/EngineSystem.h"

namespace ca {

// The running engine's systems, kept by rank (equal ranks in the order they
// were added). Systems the engine makes itself (physics, tweens) are owned
// here and made on first use; the engine destroys them after every object.
class Systems {
 public:
  Systems();
  ~Systems();
  Systems(const Systems&) = delete;
  Systems& operator=(const Systems&) = delete;

  // The running engine's systems.
  static Systems& get();

  void add(EngineSystem& system);
  void remove(EngineSystem& system);
  const std::vector<EngineSystem*>& inOrder() const { return list_; }
  // Calls `f` once on each system by rank; a system may add or remove systems meanwhile.
  void forEach(const std::function<void(EngineSystem&)>& f);

  template <class S>
  S& owned() {
    // Asked for every step (each body's velocity): the last answer is kept
    // while the owned set it came from stands.
    static Found<S> last;
    if (last.set == set_) return *last.system;
    S* found = nullptr;
    for (auto& s : owned_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    if (!found) {
      auto made = std::make_unique<S>();
      found = made.get();
      owned_.push_back(std::move(made));
      add(*found);
    }
    last = {set_, found};
    return *found;
  }
  // Takes out and destroys the systems made by `owned`.
  void destroyOwned();

 private:
  template <class S>
  struct Found {
    uint64_t set = 0;
    S* system = nullptr;
  };
  // Numbers each owned set, never twice: a new engine or destroyOwned starts a new one.
  static inline uint64_t sets_ = 0;
  uint64_t set_ = ++sets_;
  static inline Systems* current_ = nullptr;
  std::vector<EngineSystem*> list_;
  uint64_t changes_ = 0;  // adds and removals
  std::vector<std::unique_ptr<EngineSystem>> owned_;
};

}  // namespace ca
