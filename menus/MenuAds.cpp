/*
 * Turns each ad request into a log line and then, when an observer is set, a call to it with the
 * kind.
 */
#include "menus/MenuAds.h"

#include "engine/base/Log.h"

namespace ca {

namespace {
void Request(MenuAds::Kind kind, const char* name) {
  Log::Info(std::string("menus ask for the ") + name);
  if (MenuAds::observer) MenuAds::observer(kind);
}
}  // namespace

void MenuAds::ShowWhiteAd() { Request(Kind::White, "white ad"); }
void MenuAds::ShowBlackAd() { Request(Kind::Black, "black ad"); }
void MenuAds::ShowBox() { Request(Kind::Box, "ad box"); }

}  // namespace ca
