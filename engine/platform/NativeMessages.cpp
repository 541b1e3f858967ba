/*
 * Hands messages from the posting threads to the main thread through one mutex-guarded queue.
 * Post() appends, Deliver() takes the whole queue at once and sends in posting order, and Clear()
 * drops what is still waiting.
 */
#include "engine/platform/NativeMessages.h"

#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace ca {
namespace {

struct Message {
  std::string object, operation;
  std::optional<std::string> argument;
};

// Posting may come from a platform thread; delivery is on the main thread.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::vector<Message>& queue() {
  static std::vector<Message> q;
  return q;
}

}  // namespace

void NativeMessages::Post(std::string objectName, std::string operation, std::optional<std::string> argument) {
  std::lock_guard guard(lock());
  queue().push_back({std::move(objectName), std::move(operation), std::move(argument)});
}

void NativeMessages::Deliver() {
  std::vector<Message> batch;
  {
    std::lock_guard guard(lock());
    // The swap empties the queue while the lock is held, and sending happens after it is released.
    // A receiver may therefore call Post() without deadlocking on this non-recursive mutex; its
    // message waits for the next Deliver().
    batch.swap(queue());
  }
  for (const Message& m : batch) {
    // Looked up at delivery, so an object created after the post still receives it.
    GameObject* target = GameObject::Find(m.object);
    if (!target) {
      Log::Error("native message " + m.operation + " for \"" + m.object + "\": no such object");
      continue;
    }
    target->SendMessage(m.operation, m.argument);
  }
}

void NativeMessages::Clear() {
  std::lock_guard guard(lock());
  queue().clear();
}

}  // namespace ca
