#pragma once
#include <functional>
#include <string>

#include "ads/NativeMsgReceiver.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The one way to a reward: ShowRewardAD asks the publisher SDK for a
// rewarded video and runs the caller's action once, when the SDK reports the
// reward. At most one action waits; a new request replaces it. The bridge's
// host is an ordinary object of the current scene with a fixed name, so its
// registrations end with the scene.
class RewardManager : public Behaviour {
  CA_COMPONENT(RewardManager)
 public:
  static constexpr const char* GUID = "5c0e7b2a9d41f6830e2b7c5a1d9f4e68";

  static void ShowRewardAD(std::function<void()> action);
  static void GetRewardGlobal();
  // The host's own message entry point; grants the pending reward the same way.
  void GetReward() { GetRewardGlobal(); }

  static bool rewardPending() { return static_cast<bool>(currentAction); }
  // Forgets the pending action without running it (a fresh game in tests).
  static void DropPending() { currentAction = nullptr; }

 private:
  static inline std::function<void()> currentAction;
  static inline NativeMsgReceiver::Handler handler;
};

}  // namespace ca
