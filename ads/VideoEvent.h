#pragma once
#include <string>

#include "ads/NativeMsgReceiver.h"
#include "engine/object/Ref.h"

namespace ca {

class GameObject;

// One rewarded-video request: a fresh key registered with the SDK's
// receiver for as long as the host object lives.
class VideoEvent {
 public:
  VideoEvent(GameObject& host, NativeMsgReceiver::Handler handler);
  // Asks for the video answered under this request's key.
  VideoEvent& Invoke();
  const std::string& key() const { return id; }

  // A fresh globally unique identifier: 32 lowercase hexadecimal digits in
  // groups of 8, 4, 4, 4 and 12 joined by hyphens (a random, version 4 one).
  static std::string NewGuid();

 private:
  std::string id;
  Ref<GameObject> host_;
};

}  // namespace ca
