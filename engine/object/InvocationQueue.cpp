/*
 * Keeps named calls on behaviours in a flat list and fires those whose game time has come. An
 * operation name is resolved to its OperationInfo once, on add, so runDue only compares times and
 * calls. Cancelling marks an entry and leaves it in place; runDue erases marked entries, and those
 * whose target is gone, after its last call.
 */
#include "engine/object/InvocationQueue.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/time/Time.h"

namespace ca {

void InvocationQueue::add(Behaviour& target, std::string_view operation, float delay, float repeatRate) {
  const OperationInfo* op = target.typeInfo().operation(operation);
  if (!op) {
    Log::Error("Invoke: " + target.typeInfo().name + " has no operation \"" + std::string(operation) + "\"");
    return;
  }
  // A negative delay counts as zero, which makes the call due at the next runDue.
  entries_.push_back({Ref<Behaviour>(&target), op, Time::timeAsDouble + std::max(0.0f, delay), repeatRate, nextOrder_++});
}

void InvocationQueue::cancel(const Behaviour& target) {
  for (Entry& e : entries_)
    if (e.target.get() == &target) e.cancelled = true;
}

void InvocationQueue::cancel(const Behaviour& target, std::string_view operation) {
  for (Entry& e : entries_)
    if (e.target.get() == &target && e.operation->name == operation) e.cancelled = true;
}

bool InvocationQueue::pending(const Behaviour& target, std::string_view operation) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.target.get() == &target && e.operation->name == operation;
  });
}

void InvocationQueue::runDue() {
  // Snapshot the due set first: calls may add or cancel invocations.
  std::vector<uint64_t> due;
  for (const Entry& e : entries_)
    if (!e.cancelled && e.due <= Time::timeAsDouble) due.push_back(e.order);
  // Equal due times fall back to the order number, so the call added first fires first.
  std::sort(due.begin(), due.end(), [&](uint64_t a, uint64_t b) {
    auto find = [&](uint64_t o) {
      return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.order == o; });
    };
    return std::pair(find(a)->due, a) < std::pair(find(b)->due, b);
  });
  for (uint64_t order : due) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.order == order; });
    if (it == entries_.end() || it->cancelled) continue;
    Behaviour* target = it->target.get();
    if (!target) {
      it->cancelled = true;
      continue;
    }
    // The entry is rescheduled or cancelled before the call, because the operation may add
    // invocations and so move the vector under the iterator. A late repeat catches up one step a
    // pass: due at 10.0 with rate 0.5 and run at 11.2, it fires once and is next due at 10.5.
    const OperationInfo* op = it->operation;
    if (it->repeatRate >= 0) {
      it->due += std::max(it->repeatRate, 1e-4f);
    } else {
      it->cancelled = true;
    }
    try {
      op->call(*target, std::nullopt);
    } catch (const std::exception& ex) {
      Log::Error("Invoke " + target->typeInfo().name + "." + op->name + " failed: " + ex.what());
    }
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.cancelled || !e.target; }),
                 entries_.end());
}

}  // namespace ca
