#pragma once
#include <string>

namespace ca {

// One promoted game of the promotion file; names, types and order are part of the file.
struct PromoDataSerializeableScript {
  static constexpr const char* ClassName = "PromoDataSerializeableScript";

  int Id = 0;  // 1-based; also picks the game's picture
  std::string gameLink;  // opened when the game is tapped
  bool isPromoClicked = false;

  template <class Visit>
  static void Members(Visit&& v) {
    v("Id", &PromoDataSerializeableScript::Id);
    v("gameLink", &PromoDataSerializeableScript::gameLink);
    v("isPromoClicked", &PromoDataSerializeableScript::isPromoClicked);
  }
  bool operator==(const PromoDataSerializeableScript&) const = default;
};

}  // namespace ca
