#pragma once
#include <string>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace ca {

// The one instance of a behaviour that other parts reach by its static
// name (`Timer::Instance`, `HudMenuManager::instance`). It reads like a Ref:
// null once the instance is destroyed.
template <class T>
class SceneSingleton {
 public:
  T* get() const { return ref_.get(); }
  T* operator->() const { return ref_.operator->(); }
  T& operator*() const { return *ref_; }
  explicit operator bool() const { return bool(ref_); }
  bool operator==(const T* p) const { return ref_ == p; }

  // The instance that wakes last takes over: one per scene, replaced with it.
  void claim(T& self) { ref_ = &self; }

  // For an instance kept across scene loads: the first one stays, and one
  // that wakes while it lives destroys its own object. False when `self`
  // gave way.
  bool claimOrGiveWay(T& self, const std::string& what) {
    if (ref_ && ref_.get() != &self) {
      Log::Info("a " + what + " is already awake; the one in scene \"" + self.gameObject().name + "\" gives way");
      GameObject::Destroy(&self.gameObject());
      return false;
    }
    ref_ = &self;
    return true;
  }

 private:
  Ref<T> ref_;
};

}  // namespace ca
