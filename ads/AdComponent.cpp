/*
 * Answers the game's ad calls in place of a native SDK. An ad call is counted in nativeCalls
 * first, whatever comes of it, and then answer decides between a posted reward, no ad at all, or a
 * panel drawn by HouseAds. Rewards and the ad box travel as messages through NativeMessages,
 * addressed by object name, so nothing is handed back in the return value.
 */
#include "ads/AdComponent.h"

#include "ads/HouseAds.h"
#include "ads/TreasureBox.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/NativeMessages.h"

namespace ca {

CA_REGISTER_COMPONENT(AdComponent)

void AdComponent::DeclareSchema(SchemaBuilder<AdComponent>& s) { s.field("answer", &AdComponent::answer); }

// Tries the kept reference, then this object, then a search of all objects, and keeps what it
// finds for the next call.
ca::NativeMsgReceiver* AdComponent::NativeMsgReceiver() {
  if (!receiver_) receiver_ = gameObject().GetComponent<ca::NativeMsgReceiver>();
  if (!receiver_) receiver_ = GameObject::FindObjectOfType<ca::NativeMsgReceiver>(true);
  return receiver_.get();
}

bool AdComponent::ShowRewardedVideoAd(const std::vector<std::string>& args) {
  ++nativeCalls["ShowRewardedVideoAd"];
  std::string key = args.empty() ? std::string() : args.front();
  switch (answer) {
    case AdAnswer::Reward: {
      // The reward comes back as the native side's message, between frames.
      ca::NativeMsgReceiver* receiver = NativeMsgReceiver();
      // The message is addressed to the receiver's object, so without a receiver there is nowhere
      // to send it.
      if (!receiver) return false;
      NativeMessages::Post(receiver->gameObject().name, "OnRewardedVideoAdSuccess", key);
      return true;
    }
    case AdAnswer::Refuse:
      Log::Info("publisher SDK: the rewarded video was closed before its end; no reward");
      // True says that the call was taken, not that a reward was earned.
      return true;
    case AdAnswer::House:
      if (HouseAds* house = gameObject().GetComponent<HouseAds>()) return house->ShowRewardedVideo(key);
      return false;
  }
  // Reached only if answer holds none of the three values, since each case returns.
  return false;
}

bool AdComponent::ShowInterstitialAd() {
  ++nativeCalls["ShowInterstitialAd"];
  if (answer != AdAnswer::House) return true;
  HouseAds* house = gameObject().GetComponent<HouseAds>();
  return house && house->ShowInterstitial("ShowInterstitialAd");
}

bool AdComponent::ShowInterstitialVideoAd2() {
  ++nativeCalls["ShowInterstitialAd2"];
  if (answer != AdAnswer::House) return true;
  HouseAds* house = gameObject().GetComponent<HouseAds>();
  return house && house->ShowInterstitial("ShowInterstitialAd2");
}

bool AdComponent::BaoXiang(const std::vector<std::string>& args) {
  ++nativeCalls["BaoXiang"];
  NativeMessages::Post(TreasureBox::ObjectName, "ShowBoxHanler", args.empty() ? std::string() : args.front());
  return true;
}

}  // namespace ca
