/*
 * Passes the game's requests for unrewarded ads on to the publisher SDK's ad component. A request
 * first raises its counter in AdRequests and then runs through Logged, so the counts include
 * requests that found no SDK.
 */
#include "ads/ADManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "ads/AdRequests.h"
#include "ads/AutoAdSettings.h"
#include "ads/PublisherSdk.h"
#include "engine/base/Log.h"

namespace ca {
namespace {

// Looks the component up on every call instead of keeping it. A missing component is thrown as an
// exception so that it ends in the same catch and log line as a call that fails.
template <class F>
void Logged(const char* what, F&& call) {
  try {
    AdComponent* ad = PublisherSdk::Ad.get();
    if (!ad) throw std::runtime_error("the publisher SDK has not started: no ad component");
    call(*ad);
  } catch (const std::exception& e) {
    Log::Error(std::string("ADManager.") + what + ": " + e.what());
  }
}

}  // namespace

ADManager& ADManager::Instance() {
  static ADManager manager;
  return manager;
}

void ADManager::ShowWhiteAd() {
  ++AdRequests::white;
  Logged("ShowWhiteAd", [](AdComponent& ad) { ad.ShowInterstitialAd(); });
}

void ADManager::ShowBlackAd() {
  ++AdRequests::black;
  Logged("ShowBlackAd", [](AdComponent& ad) {
    if (AutoAdSettings::Platform == AutoAdSettings::VIVO)
      ad.ShowInterstitialVideoAd2();
    else
      ad.ShowInterstitialAd();
  });
}

void ADManager::ShowBox() {
  ++AdRequests::box;
  Logged("ShowBox", [](AdComponent& ad) { ad.BaoXiang({""}); });
}

}  // namespace ca
