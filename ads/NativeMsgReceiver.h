#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The publisher SDK's receiver of native messages: the native side answers a
// rewarded video by calling OnRewardedVideoAdSuccess with the key the game
// registered for it.
class NativeMsgReceiver : public Behaviour {
  CA_COMPONENT(NativeMsgReceiver)
 public:
  using Handler = std::function<void(const std::string& key)>;

  // Stores the pair; an empty key or one already present is refused.
  bool AddEvent(const std::string& key, Handler handler);
  void RemoveEvent(const std::string& key);
  bool HasEvent(const std::string& key) const { return events_.count(key) > 0; }
  // The registered keys, in key order.
  std::vector<std::string> Keys() const;

  // The native side's reward: runs the key's handler; an unknown or empty key only warns.
  void OnRewardedVideoAdSuccess(std::string key);

 private:
  std::map<std::string, Handler> events_;
};

}  // namespace ca
