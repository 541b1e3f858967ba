#pragma once
#include <cstdint>

#include "engine/object/GameObject.h"

namespace ca {

// GetComponent<T> on one object, searched again only once a component joined
// or left that object: what a behaviour asks of its own object every physics
// step costs a comparison instead of a cast per component. Copies start empty.
template <class T>
class ComponentLookup {
 public:
  ComponentLookup() = default;
  ComponentLookup(const ComponentLookup&) {}
  ComponentLookup& operator=(const ComponentLookup&) {
    owner_ = nullptr;
    return *this;
  }

  T* get(const GameObject& owner) {
    if (owner_ != &owner || version_ != owner.componentsVersion()) {
      found_ = owner.GetComponent<T>();
      owner_ = &owner;
      version_ = owner.componentsVersion();
    }
    return found_;
  }

 private:
  const GameObject* owner_ = nullptr;
  uint64_t version_ = 0;
  T* found_ = nullptr;
};

}  // namespace ca
