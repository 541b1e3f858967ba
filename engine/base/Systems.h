#pragma once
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
    for (auto& s : owned_)
      if (auto* found = dynamic_cast<S*>(s.get())) return *found;
    auto made = std::make_unique<S>();
    S& ref = *made;
    owned_.push_back(std::move(made));
    add(ref);
    return ref;
  }
  // Takes out and destroys the systems made by `owned`.
  void destroyOwned();

 private:
  static inline Systems* current_ = nullptr;
  std::vector<EngineSystem*> list_;
  std::vector<std::unique_ptr<EngineSystem>> owned_;
};

}  // namespace ca
