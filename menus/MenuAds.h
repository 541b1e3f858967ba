#pragma once
#include <functional>

namespace ca {

// The unrewarded ads the menus ask for at fixed moments: the white ad, the
// black ad and the ad box. The ad manager that shows them lives with the
// other ads; until it is part of the game a request is logged and, for
// tests, reported to `observer`.
class MenuAds {
 public:
  enum class Kind { White, Black, Box };
  static inline std::function<void(Kind)> observer;

  static void ShowWhiteAd();
  static void ShowBlackAd();
  static void ShowBox();
};

}  // namespace ca
