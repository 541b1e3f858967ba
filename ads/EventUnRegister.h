#pragma once
#include <functional>

#include "ads/IUnRegister.h"

namespace ca {

// Holds the action that removes one registration.
class EventUnRegister final : public IUnRegister {
 public:
  explicit EventUnRegister(std::function<void()> unRegister) : unRegister_(std::move(unRegister)) {}
  const std::function<void()>& UnRegisterEvent() const override { return unRegister_; }
  // Adds a new EventUnRegisterBehaviour to `object` that runs the action when the object is destroyed.
  void UnRegisterWhenObjectDestroyed(GameObject& object) override;

 private:
  std::function<void()> unRegister_;
};

}  // namespace ca
