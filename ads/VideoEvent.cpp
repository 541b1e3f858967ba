/*
 * Ties a handler to a fresh key on a host object; Invoke then sends the request under that same
 * key through EventEx.
 */
#include "ads/VideoEvent.h"

#include <random>
#include <stdexcept>

#include "ads/EventEx.h"
#include "engine/object/GameObject.h"

namespace ca {

VideoEvent::VideoEvent(GameObject& host, NativeMsgReceiver::Handler handler) : id(NewGuid()), host_(&host) {
  EventEx::RegisterEvent(host, id, std::move(handler))->UnRegisterWhenObjectDestroyed(host);
}

VideoEvent& VideoEvent::Invoke() {
  // The host may be destroyed between construction and Invoke, so it is looked up again here.
  GameObject* host = host_.get();
  if (!host) throw std::runtime_error("the rewarded video's host object is gone");
  EventEx::SendVedioEvent(*host, id);
  return *this;
}

std::string VideoEvent::NewGuid() {
  // Its own generator: keys must not disturb the seeded draws of a run.
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
    // The low four bits give one hexadecimal digit, 0 to 15.
    unsigned digit = static_cast<unsigned>(generator() & 15u);
    if (i == 12) digit = 4;                      // version 4
    // Keeps two random bits under a fixed top bit, so this digit is 8, 9, a or b.
    if (i == 16) digit = 8 | (digit & 3u);       // the standard variant
    out += kHex[digit];
  }
  return out;
}

}  // namespace ca
