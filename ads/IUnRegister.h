#pragma once
#include <functional>

namespace ca {

class GameObject;

// A registration that can be taken back, now or when a scene object is destroyed.
class IUnRegister {
 public:
  virtual ~IUnRegister() = default;
  virtual const std::function<void()>& UnRegisterEvent() const = 0;
  virtual void UnRegisterWhenObjectDestroyed(GameObject& object) = 0;
};

}  // namespace ca
