#pragma once
#include <memory>
#include <string>

#include "ads/EventUnRegister.h"
#include "ads/NativeMsgReceiver.h"

namespace ca {

class Behaviour;
class GameObject;
class Object;
class VideoEvent;

// The game's side of the publisher SDK's native messages: handlers
// registered by key with the SDK's receiver, and requests for rewarded
// videos whose reward comes back under that key. `obj` is the asker, as
// the SDK's calls take one; only the scene-object forms use what they are given.
// Without a started SDK every operation throws std::runtime_error.
class EventEx {
 public:
  // Key `args`; the returned registration removes the key again.
  static std::shared_ptr<EventUnRegister> RegisterEvent(const Object& obj, const std::string& args,
                                                        NativeMsgReceiver::Handler processEvent);
  // Key: the object's instance id in decimal followed by `args`.
  static std::shared_ptr<EventUnRegister> RegisterEvent(const Object& obj, const GameObject& object,
                                                        const std::string& args, NativeMsgReceiver::Handler processEvent);
  // Asks for a rewarded video answered under `eventID`.
  static void SendVedioEvent(const Object& obj, const std::string& eventID);
  // The same, answered under the object's instance id followed by `args`.
  static void SendVedioEvent(const Object& obj, const GameObject& object, const std::string& args);

  // A registered request with no video yet, and one whose video is asked for.
  static std::shared_ptr<VideoEvent> RegisterVideoEvent(Behaviour& behaviour, GameObject& host,
                                                        NativeMsgReceiver::Handler handler);
  static std::shared_ptr<VideoEvent> InvokVideoEvent(Behaviour& behaviour, GameObject& host,
                                                     NativeMsgReceiver::Handler handler);

  // The key of an object: its instance id in decimal, then `args`.
  static std::string ObjectKey(const GameObject& object, const std::string& args);
};

}  // namespace ca
