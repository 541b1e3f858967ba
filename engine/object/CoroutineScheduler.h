#pragma once
#include <vector>

#include "engine/object/Ref.h"
#include "engine/time/Coroutine.h"

namespace ca {

class Behaviour;

// Owns the running routines of all behaviours and resumes them when due.
class CoroutineScheduler {
 public:
  ~CoroutineScheduler();
  CoroutineId start(Behaviour& owner, Coroutine routine);
  void stop(CoroutineId id);
  void stopAll(const Behaviour& owner);
  void resumeDue();
  void clear();
  size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    CoroutineId id;
    Ref<Behaviour> owner;
    Coroutine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  // Resumes one entry; returns false when it is finished and must go.
  bool resume(Entry& e);
  void sweep();

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while a routine runs, so entries are only removed outside
};

}  // namespace ca
