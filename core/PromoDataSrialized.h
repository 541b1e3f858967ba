#pragma once
#include <vector>

#include "core/PromoDataSerializeableScript.h"

namespace ca {

// The root of the promotion file: the promoted games in order.
struct PromoDataSrialized {
  static constexpr const char* ClassName = "PromoDataSrialized";

  std::vector<PromoDataSerializeableScript> PromoListList;

  template <class Visit>
  static void Members(Visit&& v) {
    v("PromoListList", &PromoDataSrialized::PromoListList);
  }
  bool operator==(const PromoDataSrialized&) const = default;
};

}  // namespace ca
