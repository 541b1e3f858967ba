#include "engine/base/Systems.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace ca {

Systems::Systems() {
  assert(!current_ && "only one engine at a time");
  current_ = this;
}

Systems::~Systems() {
  destroyOwned();
  current_ = nullptr;
}

Systems& Systems::get() {
  assert(current_ && "no engine");
  return *current_;
}

void Systems::add(EngineSystem& system) {
  auto after = std::upper_bound(list_.begin(), list_.end(), system.rank(),
                                [](int rank, const EngineSystem* s) { return rank < s->rank(); });
  list_.insert(after, &system);
  ++changes_;
}

void Systems::remove(EngineSystem& system) {
  std::erase(list_, &system);
  ++changes_;
}

void Systems::forEach(const std::function<void(EngineSystem&)>& f) {
  // Each system once, by rank, also one that an earlier one added (a tween
  // started by a script's call still moves this frame).
  std::vector<EngineSystem*> done;
  // Until a call adds or removes one, that is the list in order, as it stood.
  std::array<EngineSystem*, 16> stood;
  if (list_.size() <= stood.size()) {
    const uint64_t changes = changes_;
    const size_t count = list_.size();
    std::copy(list_.begin(), list_.end(), stood.begin());
    size_t called = 0;
    while (called < count && changes_ == changes) f(*stood[called++]);
    if (changes_ == changes) return;
    done.assign(stood.begin(), stood.begin() + called);
  }
  for (;;) {
    auto next = std::find_if(list_.begin(), list_.end(),
                             [&](EngineSystem* s) { return std::find(done.begin(), done.end(), s) == done.end(); });
    if (next == list_.end()) return;
    done.push_back(*next);
    f(**next);
  }
}

void Systems::destroyOwned() {
  for (auto& s : owned_) remove(*s);
  owned_.clear();
}

}  // namespace ca
