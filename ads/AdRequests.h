#pragma once
#include <nlohmann/json.hpp>

namespace ca {

// How many ads of each kind the game asked for in this program run,
// whether or not the publisher SDK could show them.
struct AdRequests {
  static inline int rewarded = 0;  // rewarded videos, the treasure box's included
  static inline int white = 0;
  static inline int black = 0;
  static inline int box = 0;

  static void Reset() { rewarded = white = black = box = 0; }
  static nlohmann::json Dump() { return {{"rewarded", rewarded}, {"white", white}, {"black", black}, {"box", box}}; }
};

}  // namespace ca
