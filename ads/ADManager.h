#pragma once

namespace ca {

// The unrewarded ads: the white ad (an interstitial), the black ad (the
// second interstitial format on the VIVO channel, the first elsewhere) and
// the ad box. Nothing is kept and nothing comes back; a failure (an SDK that
// has not started) is logged and the caller carries on.
class ADManager {
 public:
  static ADManager& Instance();

  void ShowWhiteAd();
  void ShowBlackAd();
  void ShowBox();
};

}  // namespace ca
