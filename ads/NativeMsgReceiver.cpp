/*
 * Keeps handlers by key and runs the one that a reward message names. The message arrives through
 * the operation declared in the schema. Running a handler does not remove it: its key stays until
 * RemoveEvent is called.
 */
#include "ads/NativeMsgReceiver.h"

#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(NativeMsgReceiver)

void NativeMsgReceiver::DeclareSchema(SchemaBuilder<NativeMsgReceiver>& s) {
  s.op("OnRewardedVideoAdSuccess", &NativeMsgReceiver::OnRewardedVideoAdSuccess);
}

bool NativeMsgReceiver::AddEvent(const std::string& key, Handler handler) {
  if (key.empty() || events_.count(key)) return false;
  events_.emplace(key, std::move(handler));
  return true;
}

std::vector<std::string> NativeMsgReceiver::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, handler] : events_) keys.push_back(key);
  return keys;
}

// Erasing an absent key does nothing, so a removal may run twice.
void NativeMsgReceiver::RemoveEvent(const std::string& key) { events_.erase(key); }

void NativeMsgReceiver::OnRewardedVideoAdSuccess(std::string key) {
  if (key.empty()) {
    Log::Warning("NativeMsgReceiver: a rewarded video answered without a key");
    return;
  }
  auto found = events_.find(key);
  if (found == events_.end()) {
    Log::Warning("NativeMsgReceiver: no event registered for key \"" + key + "\"");
    return;
  }
  // Erasing the entry would destroy the stored function while it runs, hence the copy.
  Handler handler = found->second;  // the handler may remove its own key
  handler(key);
}

}  // namespace ca
