#pragma once
#include <map>
#include <string>
#include <vector>

#include "ads/NativeMsgReceiver.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// How the publisher SDK's stand-in answers a rewarded video: with the house
// ad a player watches (a window's default), at once with the reward (the
// simulated-rewards setting), or by closing it early (never a reward).
enum class AdAnswer { House, Reward, Refuse };

// The publisher SDK's ad component: the calls the game makes for videos,
// interstitials and the ad box, passed on to the native side (here the house
// ads the game draws itself). Results only say whether the call went through.
class AdComponent : public Behaviour {
  CA_COMPONENT(AdComponent)
 public:
  AdAnswer answer = AdAnswer::House;
  // How often each native method was called: "ShowRewardedVideoAd", "ShowInterstitialAd", ...
  std::map<std::string, int> nativeCalls;

  // The message receiver, looked up again on the SDK's object when it has gone.
  ca::NativeMsgReceiver* NativeMsgReceiver();

  // The native "ShowRewardedVideoAd" with `args`; its first entry is the
  // key the native side answers with.
  bool ShowRewardedVideoAd(const std::vector<std::string>& args);
  // The native "ShowInterstitialAd" and "ShowInterstitialAd2".
  bool ShowInterstitialAd();
  bool ShowInterstitialVideoAd2();
  // The native "BaoXiang": the native side opens the game's treasure box.
  bool BaoXiang(const std::vector<std::string>& args);

 private:
  Ref<ca::NativeMsgReceiver> receiver_;
};

}  // namespace ca

CA_ENUM_NAMES(ca::AdAnswer, "House", "Reward", "Refuse")
