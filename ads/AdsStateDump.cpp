// The "ads" section of --dump-state: whether a reward waits and what was asked for.
#include <nlohmann/json.hpp>

#include "ads/AdRequests.h"
#include "ads/PublisherSdk.h"
#include "ads/RewardManager.h"
#include "engine/platform/StateDump.h"

namespace ca {
namespace {

nlohmann::json AdsSection() {
  AdComponent* ad = PublisherSdk::Ad.get();
  nlohmann::json answer = nullptr;
  if (ad) answer = ad->answer == AdAnswer::House ? "house" : ad->answer == AdAnswer::Reward ? "reward" : "refuse";
  return {{"sdkStarted", ad != nullptr},
          {"answer", answer},
          {"pendingReward", RewardManager::rewardPending()},
          {"requests", AdRequests::Dump()},
          {"nativeCalls", ad ? nlohmann::json(ad->nativeCalls) : nlohmann::json::object()}};
}

[[maybe_unused]] const bool registered = (StateDump::Add("ads", &AdsSection), true);

}  // namespace
}  // namespace ca
