/*
 * Runs each new routine at once and resumes it in later passes. Stopping only marks an entry;
 * sweep then destroys the frame and erases the entry. While depth_ is above 0, start and stop put
 * the sweep off, so a routine that starts or stops others cannot remove entries under the resume
 * that called it.
 */
#include "engine/object/CoroutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace ca {

CoroutineScheduler::~CoroutineScheduler() { clear(); }

CoroutineId CoroutineScheduler::start(Behaviour& owner, Coroutine routine) {
  CoroutineId id{nextId_++};
  entries_.push_back({id, Ref<Behaviour>(&owner), routine.release()});
  // Run at once up to the first wait, like any call.
  size_t index = entries_.size() - 1;
  // The handle is read from a copy because the routine may start others, and a grown vector would
  // leave references into entries_ dangling.
  Entry copy = entries_[index];
  ++depth_;
  entries_[index].running = true;
  copy.handle.resume();
  --depth_;
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  if (it != entries_.end()) {
    it->running = false;
    if (copy.handle.promise().error) {
      try {
        std::rethrow_exception(copy.handle.promise().error);
      } catch (const std::exception& ex) {
        Log::Error(std::string("coroutine of ") + owner.typeInfo().name + " failed: " + ex.what());
      }
      it->stopped = true;
    }
    if (copy.handle.done()) it->stopped = true;
  }
  if (depth_ == 0) sweep();
  return id;
}

void CoroutineScheduler::stop(CoroutineId id) {
  for (Entry& e : entries_)
    if (e.id == id) e.stopped = true;
  if (depth_ == 0) sweep();
}

void CoroutineScheduler::stopAll(const Behaviour& owner) {
  for (Entry& e : entries_)
    if (e.owner.get() == &owner) e.stopped = true;
  if (depth_ == 0) sweep();
}

bool CoroutineScheduler::resume(Entry& e) {
  if (e.stopped || !e.owner) return false;
  // Still waiting: true keeps the entry for the next pass.
  if (!e.handle.promise().due()) return true;
  Coroutine::Handle h = e.handle;
  CoroutineId id = e.id;
  e.running = true;
  ++depth_;
  h.resume();  // may start routines, growing entries_ and moving `e`
  --depth_;
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
  it->running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::Error(std::string("coroutine failed: ") + ex.what());
    }
    return false;
  }
  // The routine may have stopped itself while running, which stop could only mark.
  return !h.done() && !it->stopped;
}

void CoroutineScheduler::resumeDue() {
  size_t n = entries_.size();  // routines started now first resume next frame
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    if (!resume(entries_[i])) entries_[i].stopped = true;
  }
  sweep();
}

void CoroutineScheduler::sweep() {
  // A running entry is spared even when stopped, since destroying a coroutine that is not
  // suspended is undefined. A routine whose owner is gone goes like a stopped one.
  auto dead = [](const Entry& e) { return (e.stopped || !e.owner) && !e.running; };
  for (Entry& e : entries_)
    if (dead(e)) e.handle.destroy();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

void CoroutineScheduler::clear() {
  for (Entry& e : entries_) e.handle.destroy();
  entries_.clear();
}

}  // namespace ca
