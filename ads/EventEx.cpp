/*
 * Ties rewarded videos to their handlers by a string key. The handler is stored in the SDK's
 * receiver under a key, the video is asked for with the same key, and the reward message brings
 * that key back to find the handler. A handler therefore has to be registered before the message
 * is delivered.
 */
#include "ads/EventEx.h"

#include <stdexcept>

#include "ads/PublisherSdk.h"
#include "ads/VideoEvent.h"
#include "engine/object/GameObject.h"

namespace ca {
namespace {

// Throws rather than returning null, so the code below can use the result unchecked.
AdComponent& Sdk() {
  AdComponent* ad = PublisherSdk::Ad.get();
  if (!ad) throw std::runtime_error("the publisher SDK has not started: no ad component");
  return *ad;
}

NativeMsgReceiver& Receiver() {
  NativeMsgReceiver* receiver = Sdk().NativeMsgReceiver();
  if (!receiver) throw std::runtime_error("the publisher SDK has no native message receiver");
  return *receiver;
}

}  // namespace

// For index 42 and args "x" the key is "42x". Registering and sending must use the same object and
// args, or the reward finds no handler.
std::string EventEx::ObjectKey(const GameObject& object, const std::string& args) {
  return std::to_string(object.id().index) + args;
}

std::shared_ptr<EventUnRegister> EventEx::RegisterEvent(const Object&, const std::string& args,
                                                        NativeMsgReceiver::Handler processEvent) {
  Receiver().AddEvent(args, std::move(processEvent));
  // The key is captured by value because the action can run long after this call has returned. The
  // receiver is looked up again at that time instead of being captured.
  return std::make_shared<EventUnRegister>([args] {
    // The receiver may be gone by now (the SDK's object is torn down last).
    if (AdComponent* ad = PublisherSdk::Ad.get())
      if (NativeMsgReceiver* receiver = ad->NativeMsgReceiver()) receiver->RemoveEvent(args);
  });
}

std::shared_ptr<EventUnRegister> EventEx::RegisterEvent(const Object& obj, const GameObject& object,
                                                        const std::string& args, NativeMsgReceiver::Handler processEvent) {
  return RegisterEvent(obj, ObjectKey(object, args), std::move(processEvent));
}

void EventEx::SendVedioEvent(const Object&, const std::string& eventID) { Sdk().ShowRewardedVideoAd({eventID}); }

void EventEx::SendVedioEvent(const Object& obj, const GameObject& object, const std::string& args) {
  SendVedioEvent(obj, ObjectKey(object, args));
}

std::shared_ptr<VideoEvent> EventEx::RegisterVideoEvent(Behaviour&, GameObject& host, NativeMsgReceiver::Handler handler) {
  return std::make_shared<VideoEvent>(host, std::move(handler));
}

std::shared_ptr<VideoEvent> EventEx::InvokVideoEvent(Behaviour& behaviour, GameObject& host,
                                                     NativeMsgReceiver::Handler handler) {
  std::shared_ptr<VideoEvent> event = RegisterVideoEvent(behaviour, host, std::move(handler));
  // The request is built with its handler first, and only then is the video asked for.
  event->Invoke();
  return event;
}

}  // namespace ca
